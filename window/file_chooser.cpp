// The log chooser: Qt's own file dialog with the open options of the program's file choice,
// refusing an unsuitable file while the dialog stays open.
#include "file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Read-only in either sense: marked so for everyone (the read-only attribute's counterpart),
// or not writable by this user.
bool IsReadOnly(const QFileInfo& info)
{
    // WriteUser is left out on purpose: it answers for this user, which isWritable() asks.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(info.permissions() & writeBits) || !info.isWritable();
}

// A dialog that keeps itself open when the chosen file is refused.
class LogDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1) {
            const QString refusal = RefusalOfLogChoice(chosen.front());
            if (!refusal.isEmpty()) {
                QMessageBox::warning(this, windowTitle(), refusal);
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString RefusalOfLogChoice(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString shown = QDir::toNativeSeparators(path);
    if (!folder.isDir())
        return QStringLiteral("The folder of %1 does not exist.").arg(shown);
    if (!file.exists())
        return QStringLiteral("%1\nThe file does not exist.").arg(shown);
    if (!file.isFile())
        return QStringLiteral("%1\nThis is not a file.").arg(shown);
    if (IsReadOnly(file))
        return QStringLiteral("%1\nThe file is read-only. Choose a log that may be written.").arg(shown);
    if (IsReadOnly(folder))
        return QStringLiteral("%1\nThe folder is read-only, and the new log is written beside the "
                              "chosen one. Choose a log in a folder that may be written.")
            .arg(shown);
    return {};
}

QString FileChooser::chooseLog(QWidget* parent)
{
    fileName_ = ask(parent, fileName_);
    return fileName_;
}

QString DialogFileChooser::ask(QWidget* parent, const QString& preselected)
{
    LogDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("Cmdlogfiles"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Our own dialog, so that the acceptance rule runs before it closes; no read-only box;
    // a link comes back as itself; the filter shows only its name.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks
                      | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(QLatin1String(kLogFilterName),
                                                      QLatin1String(kLogFilterPattern)));
    if (!preselected.isEmpty())
        dialog.selectFile(preselected);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}
