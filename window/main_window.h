// The program's one window, FrmTarn1: the controls that collect a request for an extract run,
// the rules that tie them together, and the Open, Help and Exit commands.
#pragma once

#include <QMainWindow>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "extract_run.h"
#include "failure.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QAction;
class ClipPlayer;
class FileChooser;
class MessageBoxes;
class ViewerLaunch;

// The program's title: the window's first caption and the title of the second error box.
inline constexpr const char* kProgramTitle = "Log Pellmark";

// The pieces of the platform the window talks to; tests hand in their own.
struct PlatformPieces {
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<MessageBoxes> messageBoxes;
    std::unique_ptr<ViewerLaunch> viewerLaunch;
    // Where search.avi and help.txt are found: the program's folder when empty.
    QString programFolder;
};

class FrmTarn1 : public QMainWindow {
    Q_OBJECT

public:
    // The window with the platform's real dialogs, message boxes and viewer.
    explicit FrmTarn1(QWidget* parent = nullptr);
    explicit FrmTarn1(PlatformPieces pieces, QWidget* parent = nullptr);
    ~FrmTarn1() override;

    // How often a run lets the window handle its events; the default keeps it live at full
    // speed. Zero handles them at every check.
    void setEventPeriod(std::chrono::milliseconds period) { eventPeriod_ = period; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window, once.
    void createControls();
    void createMenu();
    void placeControls();
    void setFocusOrder();

    // Event handlers, one per event the window answers.
    void Form_Load();
    void TxtCallsign_Change();
    void TxtCallsign_KeyPress(int& keyAscii);
    void ChkDefault_Click();
    void CmdOpen_Click();
    void CmdExit_Click();
    void MnuHelp_Click();

    // Steps of the Open command.
    logpellmark::PatternList buildPatternList();
    std::optional<long> startDay() const;
    void startAnimation();
    void stopAnimation();
    void reportFailure(const logpellmark::Failure& failure);

    QString programFolder() const;

    PlatformPieces pieces_;

    QLabel* Lbl1 = nullptr;
    QLineEdit* TxtCallsign = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CboDay = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CboMonth = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* CboYear = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Frame1 = nullptr;
    QCheckBox* ChkDefault = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* TxtSavCsign = nullptr;
    ClipPlayer* AnmAVI1 = nullptr;
    QPushButton* CmdOpen = nullptr;
    QPushButton* CmdExit = nullptr;
    QAction* MnuHelp = nullptr;

    // The lines most recently read by any run; shown in the error report.
    logpellmark::CurrentLines currentLines_;
    bool running_ = false;
    bool exitRequested_ = false;
    std::chrono::milliseconds eventPeriod_{10};
};
