// A plain read-only window showing a text file: the help text where no viewer can be started.
#pragma once

class QString;
class QWidget;

// Opens a window over `parent` showing the file at `path` and returns at once; the window
// deletes itself when closed. No when the file cannot be read.
bool ShowTextWindow(const QString& path, QWidget* parent);
