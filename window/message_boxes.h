// The message boxes of the error report, behind a seam so that tests can read what a person
// would see without anyone clicking.
#pragma once

#include <QString>

class QWidget;

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a box with the OK button only and waits until it is closed. A carriage return in
    // `text` starts a new line. The help file and context are those of the error, empty and 0
    // for our own errors.
    virtual void showOk(QWidget* parent, const QString& title, const QString& text,
                        const QString& helpFile = {}, long helpContext = 0) = 0;
    // Asks a question with the buttons Yes and No, No the default; yes when Yes was chosen.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The platform's own modal message box.
class DialogMessageBoxes final : public MessageBoxes {
public:
    void showOk(QWidget* parent, const QString& title, const QString& text,
                const QString& helpFile = {}, long helpContext = 0) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
};
