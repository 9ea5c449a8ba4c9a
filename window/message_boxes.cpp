// The platform's modal message boxes: the error report's, and a question.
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

bool DialogMessageBoxes::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}
