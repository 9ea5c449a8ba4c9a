// The log chooser: the desktop's own file dialog where there is one, Qt's otherwise, with the
// open options of the program's file choice; an unsuitable file is refused with the reason.
#include "file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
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
    QString start = preselected;
    for (;;) {
        LogDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("Cmdlogfiles"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // No read-only box; a link comes back as itself; the filter shows only its name.
        dialog.setOptions(QFileDialog::DontResolveSymlinks | QFileDialog::HideNameFilterDetails);
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(QLatin1String(kLogFilterName),
                                                          QLatin1String(kLogFilterPattern)));
        // Qt's own dialog, where the desktop has none, opens wide enough for its columns, and
        // each column but the name's is as wide as what it shows.
        dialog.resize(780, 460);
        if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = view->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        if (!start.isEmpty())
            dialog.selectFile(start);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().front();
        // The desktop's dialog closes before the choice can be judged: say why, and ask again.
        const QString refusal = RefusalOfLogChoice(chosen);
        if (refusal.isEmpty())
            return chosen;
        QMessageBox::warning(parent, QStringLiteral("Open"), refusal);
        start = chosen;
    }
}
