// The log chooser: the desktop's own file dialog where there is one, Qt's otherwise, with the
// open options of the program's file choice; an unsuitable file is refused with the form's
// reason.
#include "file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>

#include "log_choice.h"
#include "native_path.h"

namespace {

// The form's refusal of a choice, as a Qt box writes it.
QString Refusal(const QString& path)
{
    const std::string refusal = logpellmark::RefusalOfLogChoice(NativePathOfText(path));
    return QString::fromUtf8(refusal.data(), static_cast<qsizetype>(refusal.size()))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A dialog that keeps itself open when the chosen file is refused.
class LogDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1) {
            const QString refusal = Refusal(chosen.front());
            if (!refusal.isEmpty()) {
                QMessageBox::warning(this, windowTitle(), refusal);
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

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
        const QString refusal = Refusal(chosen);
        if (refusal.isEmpty())
            return chosen;
        QMessageBox::warning(parent, QStringLiteral("Open"), refusal);
        start = chosen;
    }
}
