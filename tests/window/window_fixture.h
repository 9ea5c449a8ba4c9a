// A window under test: FrmTarn1 with stand-ins for the person at the file dialog, the message
// boxes and the help viewer, and a temporary folder for tiny logs written byte for byte.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "file_chooser.h"
#include "main_window.h"
#include "message_boxes.h"
#include "viewer_launch.h"

// Answers the file dialog with a path set by the test ("" is a cancel).
class ScriptedChooser final : public FileChooser {
public:
    QString answer;
    int asked = 0;
    QString preselected;

protected:
    QString ask(QWidget*, const QString& preselectedName) override
    {
        ++asked;
        preselected = preselectedName;
        return answer;
    }
};

struct ShownBox {
    QString title;
    QString text;
};

class RecordedBoxes final : public MessageBoxes {
public:
    std::vector<ShownBox> shown;
    void showOk(QWidget*, const QString& title, const QString& text, const QString&, long) override
    {
        shown.push_back({title, text});
    }
    // The questions asked, and the answer given to each.
    std::vector<ShownBox> asked;
    bool answersYes = false;
    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        asked.push_back({title, text});
        return answersYes;
    }
};

class RecordedViewer final : public ViewerLaunch {
public:
    QStringList opened, shownInFolder;
    bool starts = true;
    bool showTextFile(const QString& path) override
    {
        if (starts)
            opened << path;
        return starts;
    }
    bool showInFolder(const QString& path) override
    {
        shownInFolder << path;
        return true;
    }
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest() { makeWindow(QCoreApplication::applicationDirPath()); }

    // The form's options in these tests: this year is 2026.
    static logpellmark::FormOptions Options()
    {
        logpellmark::FormOptions options;
        options.currentYear = [] { return 2026; };
        return options;
    }

    // A new window whose search.avi and help.txt are looked for in `programFolder`.
    void makeWindow(const QString& programFolder,
                    logpellmark::FormOptions options = Options())
    {
        window.reset();
        PlatformPieces pieces;
        chooser = new ScriptedChooser;
        boxes = new RecordedBoxes;
        viewer = new RecordedViewer;
        pieces.fileChooser.reset(chooser);
        pieces.messageBoxes.reset(boxes);
        pieces.viewerLaunch.reset(viewer);
        pieces.programFolder = programFolder;
        pieces.formOptions = std::move(options);
        window = std::make_unique<FrmTarn1>(std::move(pieces));
        window->show();
    }

    template <typename Control>
    Control* control(const char* name)
    {
        auto* found = window->findChild<Control*>(QLatin1String(name));
        if (found == nullptr)
            ADD_FAILURE() << "no control " << name;
        return found;
    }

    // Writes `bytes` as it stands into the temporary folder; returns the full path.
    QString writeFile(const QString& name, const std::string& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    static std::string readFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "(missing)";
        return file.readAll().toStdString();
    }

    QTemporaryDir folder;
    ScriptedChooser* chooser = nullptr;
    RecordedBoxes* boxes = nullptr;
    RecordedViewer* viewer = nullptr;
    std::unique_ptr<FrmTarn1> window;
};
