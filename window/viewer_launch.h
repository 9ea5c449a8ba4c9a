// Starting the system's text viewer on a file, without waiting for it; behind a seam so that
// tests see which file Help asks for without a viewer appearing.
#pragma once

#include <QString>

class ViewerLaunch {
public:
    virtual ~ViewerLaunch() = default;
    // Starts the viewer on `path` and returns at once, without waiting for it; no when no
    // viewer could be started.
    virtual bool showTextFile(const QString& path) = 0;
};

// Notepad on Windows, the desktop's default viewer for the file elsewhere.
class SystemViewerLaunch final : public ViewerLaunch {
public:
    bool showTextFile(const QString& path) override;
};
