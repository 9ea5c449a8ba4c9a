// The file-open dialog that asks for the log: one filter entry, existing files only, no
// read-only file or folder (the extract is written beside the log), links taken as themselves.
#pragma once

#include <QString>

class QWidget;

// The name shown for the one filter entry, and the patterns it lists (any letter case, since
// file names here are case-sensitive and logs are often named .txt).
inline constexpr const char* kLogFilterName = "Logfiles *.TXT";
inline constexpr const char* kLogFilterPattern = "*.[Tt][Xx][Tt]";

class FileChooser {
public:
    virtual ~FileChooser() = default;

    // Asks for a log and returns its full path, or an empty text when the person cancels.
    // The answer is remembered as fileName(), and the dialog opens preselecting it next time.
    QString chooseLog(QWidget* parent);

    const QString& fileName() const { return fileName_; }
    // Forgets the remembered name, so that the next dialog opens with none preselected.
    void clearFileName() { fileName_.clear(); }

protected:
    // Shows the dialog, starting with `preselected` when it is not empty.
    virtual QString ask(QWidget* parent, const QString& preselected) = 0;

private:
    QString fileName_;
};

// The real dialog, with the acceptance rule checked while it stays open.
class DialogFileChooser final : public FileChooser {
protected:
    QString ask(QWidget* parent, const QString& preselected) override;
};
