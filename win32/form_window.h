// FrmTarn1 on Win32: makes the window and its controls once, hands each of their events to
// the form controller, and carries out what the controller asks of a window.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <filesystem>

#include "clip_control.h"
#include "control_layout.h"
#include "form_controller.h"
#include "form_face.h"
#include "form_fonts.h"
#include "platform_calls.h"

namespace logpellmark::win32 {

class FormWindow final : public FormFace {
public:
    explicit FormWindow(PlatformCalls calls, FormOptions options = {});
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Makes the window at its designed place (the controller's Form_Load runs as the
    // controls are made) and shows it with `showCommand`. False when Windows refused.
    bool create(int showCommand);
    // Runs the program's message loop until the window has gone; returns WM_QUIT's code.
    int runMessageLoop();

    // The window, or null before create() and once it has been destroyed.
    HWND window() const { return window_; }
    HWND handleOf(Control control) const;

    // FormFace
    std::string text(Control control) const override;
    void setText(Control control, const std::string& text) override;
    void setCaretToEnd(Control control) override;
    void setToolTip(Control control, const std::string& text) override;
    void setEnabled(Control control, bool enabled) override;
    void setVisible(Control control, bool visible) override;
    bool isChecked(Control control) const override;
    void setItems(Control control, const std::vector<std::string>& items) override;
    int textWidthTwips(Control control, const std::string& text) const override;
    void setWidth(Control control, int twips) override;
    void setMenuEnabled(MenuItem item, bool enabled) override;
    void setMenuChecked(MenuItem item, bool checked) override;
    void setDropAccepted(bool accepted) override;
    void setCaption(const std::string& caption) override;
    void repaint() override;
    void handlePendingEvents() override;
    void closeWindow() override;
    std::filesystem::path chooseLog() override;
    void forgetChosenLog() override;
    void showMessage(const std::string& title, const std::string& text,
                     const std::string& helpFile, long helpContext) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    void setClipActive(bool active) override;
    void setClipAutoPlay(bool on) override;
    void openClip(const std::filesystem::path& clip) override;
    void stopClip() override;
    void closeClip() override;
    bool startViewer(const std::filesystem::path& file) override;
    bool showTextWindow(const std::filesystem::path& file) override;
    bool showInFolder(const std::filesystem::path& file) override;
    std::filesystem::path programFolder() const override;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK SearchBoxProcedure(HWND box, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR self);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Message handlers.
    bool onCreate();
    void onCommand(int id, int code);
    void onClose();
    void onDpiChanged(UINT dpi, const RECT& suggested);
    void onDropFiles(HDROP drop);
    void onNcDestroy();

    // Building the window, once.
    void makeControls();
    void makeToolTip();
    // Sizes the window and places and letters its controls for `dpi` dots per inch.
    void placeControls(UINT dpi);

    // Hands the focus on before its holder is hidden or disabled, which would leave the
    // keyboard with nowhere to go.
    void passFocusFrom(HWND control);
    // Sends a message through the dialog manager (Tab, Enter, mnemonics) or to its window.
    void dispatch(MSG& message);

    PlatformCalls calls_;
    FormController controller_;
    HWND window_ = nullptr;
    HWND toolTip_ = nullptr;
    // The menus' shortcut keys.
    HACCEL accelerators_ = nullptr;
    std::array<HWND, kControlCount> controls_{};
    // Each control's width in twips: as designed, until the controller sets another.
    std::array<int, kControlCount> widthTwips_{};
    FormFonts fonts_;
    ClipControl clip_;
    std::filesystem::path chosenLog_;
};

}  // namespace logpellmark::win32
