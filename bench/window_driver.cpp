// Runs one extract through the real main window for the benchmark: types the search text,
// names the new log, answers the file dialog with LOG and presses Open, as a person would.
// Exit status: 0 when the run reached its end, 1 when the window reported a failure, 2 for
// bad usage.
#include <CLI/CLI.hpp>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "file_chooser.h"
#include "main_window.h"
#include "message_boxes.h"
#include "viewer_launch.h"

namespace {

class GivenLog final : public FileChooser {
public:
    explicit GivenLog(QString path) : path_(std::move(path)) {}

protected:
    QString ask(QWidget*, const QString&) override { return path_; }

private:
    QString path_;
};

// Prints each box to standard error; a failure report is the run's failure.
class PrintedBoxes final : public MessageBoxes {
public:
    bool shown = false;
    void showOk(QWidget*, const QString& title, const QString& text, const QString&, long) override
    {
        shown = true;
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title),
                     qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    }
    // The benchmark writes into a folder of its own: any question is a fault of the run.
    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        showOk(nullptr, title, text, QString(), 0);
        return false;
    }
};

class NoViewer final : public ViewerLaunch {
public:
    bool showTextFile(const QString&) override { return false; }
    bool showInFolder(const QString&) override { return false; }
};

}  // namespace

int main(int argc, char* argv[])
{
    std::string search, name = "Select", log;
    CLI::App options{"One extract run through the main window, for the benchmark."};
    options.add_option("-s,--search", search, "Search string, as typed into the search box")
        ->required();
    options.add_option("-n,--name", name, "Name of the new log (at most 8 characters)")
        ->check([](const std::string& value) {
            return value.size() <= 8 ? std::string() : "the name box holds at most 8 characters";
        });
    options.add_option("LOG", log, "The log to read")->required();
    try {
        options.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return options.exit(error) == 0 ? 0 : 2;
    }

    // No display is needed; a given platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PlatformPieces pieces;
    pieces.fileChooser = std::make_unique<GivenLog>(QFileInfo(QString::fromLocal8Bit(log)).absoluteFilePath());
    auto boxes = std::make_unique<PrintedBoxes>();
    const PrintedBoxes* report = boxes.get();
    pieces.messageBoxes = std::move(boxes);
    pieces.viewerLaunch = std::make_unique<NoViewer>();
    FrmTarn1 window(std::move(pieces));
    window.show();

    auto* searchBox = window.findChild<QLineEdit*>(QStringLiteral("TxtCallsign"));
    for (const QChar character : QString::fromLocal8Bit(search)) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(searchBox, &key);
    }
    window.findChild<QLineEdit*>(QStringLiteral("TxtSavCsign"))->setText(QString::fromLocal8Bit(name));
    auto* open = window.findChild<QPushButton*>(QStringLiteral("CmdOpen"));
    if (!open->isEnabled()) {
        std::fprintf(stderr, "logpellmark-window-bench: Open is not available\n");
        return 1;
    }
    open->click();
    return report->shown ? 1 : 0;
}
