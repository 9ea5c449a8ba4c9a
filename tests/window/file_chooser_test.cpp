// The log chooser: what it remembers, and the real dialog's filter, refusals, cancel and link
// handling, answered by a stand-in person.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

#include "file_chooser.h"

namespace {

// Drives the real modal file dialog without a user. AnswerDialog queues a callback and then blocks
// in chooseLog; the dialog's own event loop runs the callback, which selects, accepts or rejects,
// and the chosen path comes back. The fixture supplies a temporary folder and small logs in it.
// The filter test opens no dialog and applies the pattern straight to a directory listing.
class ChooserTest : public ::testing::Test {
protected:
    QString make(const QString& name)
    {
        QFile file(folder.filePath(name));
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("36526.5 x\r\n");
        return file.fileName();
    }
    QTemporaryDir folder;
};

// Runs `person` on the dialog once it is up, then lets the dialog finish.
QString AnswerDialog(FileChooser& chooser, std::function<void(QFileDialog*)> person)
{
    // Has to be queued before chooseLog, which does not return until the dialog is closed.
    QTimer::singleShot(0, [person] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog is showing";
            return;
        }
        person(dialog);
    });
    return chooser.chooseLog(nullptr);
}

}  // namespace

TEST_F(ChooserTest, FilterListsTextFilesInAnyLetterCase)
{
    for (const char* name : {"A.TXT", "b.txt", "c.Txt", "d.log", "e.txt.bak"})
        make(name);
    // CaseSensitive makes QDir compare letters exactly, so the pattern itself has to cover each
    // letter case. "e.txt.bak" shows that it must also match up to the end of the name.
    const QStringList listed = QDir(folder.path())
                                   .entryList({QLatin1String(kLogFilterPattern)},
                                              QDir::Files | QDir::CaseSensitive, QDir::Name);
    EXPECT_EQ(listed, QStringList({"A.TXT", "b.txt", "c.Txt"}));
}

TEST_F(ChooserTest, DialogShowsOneFilterReturnsTheLinkItselfAndRemembersIt)
{
    const QString log = make("UIVIEW.TXT");
    const QString link = folder.filePath("today.txt");
    QFile::link(log, link);
    DialogFileChooser chooser;

    QStringList filtersShown;
    const QString chosen = AnswerDialog(chooser, [&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "Cmdlogfiles");
        auto* filterBox = dialog->findChild<QComboBox*>("fileTypeCombo");
        // A missing combo box leaves the list empty, so the comparison below fails instead of the
        // test crashing.
        for (int i = 0; filterBox != nullptr && i < filterBox->count(); ++i)
            filtersShown << filterBox->itemText(i);
        dialog->selectFile(link);
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(filtersShown, QStringList{"Logfiles *.TXT"});
    EXPECT_EQ(chosen, link);
    EXPECT_EQ(chooser.fileName(), link);

    QString preselected;
    // The same chooser again: it must open on the remembered link, and cancelling must then clear
    // that memory.
    const QString cancelled = AnswerDialog(chooser, [&](QFileDialog* dialog) {
        preselected = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    EXPECT_EQ(preselected, link);
    EXPECT_EQ(cancelled, "");
    EXPECT_EQ(chooser.fileName(), "");
}

TEST_F(ChooserTest, DialogStaysOpenWithAMessageWhenTheLogIsReadOnly)
{
    const QString readOnly = make("ro.txt");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    const QString writable = make("rw.txt");
    DialogFileChooser chooser;

    QString warning;
    const QString chosen = AnswerDialog(chooser, [&](QFileDialog* dialog) {
        dialog->selectFile(readOnly);
        // The refusal is a modal box of its own; read it, close it, then choose again.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        // Does not return until the message box is closed, so the callback that closes it had to
        // be queued first.
        QMetaObject::invokeMethod(dialog, "accept");
        EXPECT_TRUE(dialog->isVisible());
        dialog->selectFile(writable);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(warning.contains("read-only")) << warning.toStdString();
    EXPECT_EQ(chosen, writable);
}
