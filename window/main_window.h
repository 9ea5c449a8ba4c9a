// The program's one window on Qt, FrmTarn1: it builds the controls once and forwards their
// events to the form controller, which holds every rule; it is the controller's face on Qt.
#pragma once

#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>

#include "form_controller.h"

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

// The pieces of the platform the window talks to; tests hand in their own.
struct PlatformPieces {
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<MessageBoxes> messageBoxes;
    std::unique_ptr<ViewerLaunch> viewerLaunch;
    // Where search.avi and help.txt are found: the program's folder when empty.
    QString programFolder;
    logpellmark::FormOptions formOptions;
};

class FrmTarn1 : public QMainWindow {
    Q_OBJECT

public:
    // The window with the platform's real dialogs, message boxes and viewer.
    explicit FrmTarn1(QWidget* parent = nullptr);
    explicit FrmTarn1(PlatformPieces pieces, QWidget* parent = nullptr);
    ~FrmTarn1() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Building the window, once.
    void createControls();
    void createMenu();
    void placeControls();
    void setFocusOrder();
    QWidget* widgetOf(logpellmark::Control control) const;
    QAction* actionOf(logpellmark::MenuItem item) const;

    // The window as the form controller sees it (main_window_face.cpp).
    class Face;
    friend class Face;

    PlatformPieces pieces_;
    std::unique_ptr<Face> face_;
    std::unique_ptr<logpellmark::FormController> form_;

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
    std::map<logpellmark::MenuItem, QAction*> menuItems_;
};
