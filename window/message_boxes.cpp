// The platform's modal message box for the error report.
#include "message_boxes.h"

#include <QMessageBox>

void DialogMessageBoxes::showOk(QWidget* parent, const QString& title, const QString& text,
                                const QString& helpFile, long helpContext)
{
    QMessageBox box(QMessageBox::NoIcon, title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok, parent);
    // Qt has no help-file link on a message box; a failure passed on from elsewhere may carry
    // one, so name it where the user can see it.
    if (!helpFile.isEmpty())
        box.setInformativeText(QStringLiteral("Help: %1, topic %2").arg(helpFile).arg(helpContext));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
