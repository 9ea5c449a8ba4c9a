// The Qt window's side of the form controller's interface.
#pragma once

#include "form_face.h"
#include "main_window.h"

// Turns the controller's requests, phrased in Control and MenuItem values, UTF-8 strings, twips
// and native paths, into calls on Qt widgets and on the window's PlatformPieces. Controls and menu
// items are looked up through the window at each request, so no widget pointers are kept here. The
// window's signals and events travel the other way, to the controller, so some requests lead back
// into it before they return.
class FrmTarn1::Face final : public logpellmark::FormFace {
public:
    // Only stores the reference: the window builds its Face before createControls() has made the
    // widgets, so requests that touch a control must wait until then.
    explicit Face(FrmTarn1& window) : window_(window) {}

    std::string text(logpellmark::Control control) const override;
    void setText(logpellmark::Control control, const std::string& text) override;
    void setCaretToEnd(logpellmark::Control control) override;
    void setToolTip(logpellmark::Control control, const std::string& text) override;
    void setEnabled(logpellmark::Control control, bool enabled) override;
    void setVisible(logpellmark::Control control, bool visible) override;
    bool isChecked(logpellmark::Control control) const override;
    void setItems(logpellmark::Control control, const std::vector<std::string>& items) override;
    int textWidthTwips(logpellmark::Control control, const std::string& text) const override;
    void setWidth(logpellmark::Control control, int twips) override;
    void setMenuEnabled(logpellmark::MenuItem item, bool enabled) override;
    void setMenuChecked(logpellmark::MenuItem item, bool checked) override;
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
    QWidget* widgetOf(logpellmark::Control control) const;

    // Not owned; the window holds this Face in face_, so the Face does not outlive it.
    FrmTarn1& window_;
};
