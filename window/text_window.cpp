// The help text in a window of our own: a read-only plain text view in a fixed-pitch face,
// keeping the file's own lines, titled with the file's name.
#include "text_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

bool ShowTextWindow(const QString& path, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());

    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("HelpText"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QFileInfo(path).fileName());
    auto* view = new QPlainTextEdit(text, window);
    view->setObjectName(QStringLiteral("HelpTextView"));
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The text is laid out in lines of its own, which a narrower window must not break again.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(view);
    layout->addWidget(buttons);
    // About eighty columns by thirty lines of the help text.
    const QFontMetrics metrics(view->font());
    window->resize(metrics.horizontalAdvance(QLatin1Char('x')) * 84, metrics.lineSpacing() * 32);
    window->show();
    return true;
}
