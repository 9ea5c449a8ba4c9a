// Starting the system's text viewer on a file, or its file manager on a folder, without waiting
// for either; behind a seam so that tests see what Help and the Extract menu ask for without a
// viewer appearing.
#pragma once

#include <QString>

class ViewerLaunch {
public:
    virtual ~ViewerLaunch() = default;
    // Starts the viewer on `path` and returns at once, without waiting for it; no when no
    // viewer could be started.
    virtual bool showTextFile(const QString& path) = 0;
    // Opens the folder that holds `path` in the desktop's file manager, without waiting; no
    // when nothing could be started.
    virtual bool showInFolder(const QString& path) = 0;
};

// Notepad on Windows, the desktop's default viewer for the file elsewhere.
class SystemViewerLaunch final : public ViewerLaunch {
public:
    bool showTextFile(const QString& path) override;
    bool showInFolder(const QString& path) override;
};
