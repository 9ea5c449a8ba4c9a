// A stand-in window for the form controller's tests: it keeps each control's state as a
// toolkit would, reports edits of the search box back to the controller, answers the file
// dialog with a path the test sets, and records every box, clip call and viewer request.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "form_controller.h"
#include "form_face.h"

namespace logpellmark::testing {

struct ControlState {
    std::string text;
    std::string toolTip;
    int widthTwips = 0;  // as last set; 0 before
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::vector<std::string> items;
};

struct ShownMessage {
    std::string title;
    std::string text;
};

class FakeFace final : public FormFace {
public:
    // The controller whose handlers the face's own events go to; set once it exists.
    FormController* form = nullptr;

    // What the person answers in the file dialog: a path, or empty for a cancel.
    std::filesystem::path logAnswer;
    int dialogsShown = 0;
    // The choice the dialog remembers, and what the last dialog opened with.
    std::filesystem::path preselected, dialogOpenedWith;

    // Runs each time the window is let handle its pending events: the person acting
    // during a run.
    std::function<void()> onPendingEvents;
    int pendingEventsHandled = 0;

    bool viewerStarts = true;
    bool hasTextWindow = true;
    std::vector<std::filesystem::path> viewerOpened, textWindowOpened;

    std::filesystem::path folder;  // programFolder()
    std::string caption = kProgramTitle;
    bool closed = false;
    std::vector<ShownMessage> messages;
    // The questions asked, what runs while one is up, and the answer given to each.
    std::vector<ShownMessage> questions;
    std::function<void()> onQuestion;
    bool answersYes = false;

    // The clip control as the form left it.
    bool clipActive = true, clipAutoPlay = false, clipOpen = false, clipPlaying = false;

    std::map<Control, ControlState> controls;
    std::map<MenuItem, bool> menuEnabled, menuChecked;
    bool dropAccepted = false;
    bool folderShows = true;
    std::vector<std::filesystem::path> shownInFolder;

    // How wide the face draws text: this many twips a character.
    int twipsPerCharacter = 100;

    // A person's acts, as the toolkit would report them.
    void type(const std::string& keys);
    void clickSwitch();
    void chooseItem(Control box, std::size_t index);

    ControlState& operator[](Control control) { return controls[control]; }

    std::string text(Control control) const override;
    void setText(Control control, const std::string& text) override;
    void setCaretToEnd(Control control) override;
    void setToolTip(Control control, const std::string& text) override;
    void setEnabled(Control control, bool enabled) override;
    void setVisible(Control control, bool visible) override;
    bool isChecked(Control control) const override;
    void setItems(Control control, const std::vector<std::string>& items) override;
    int textWidthTwips(Control, const std::string& text) const override {
        return static_cast<int>(text.size()) * twipsPerCharacter;
    }
    void setWidth(Control control, int twips) override { controls[control].widthTwips = twips; }
    void setMenuEnabled(MenuItem item, bool enabled) override { menuEnabled[item] = enabled; }
    void setMenuChecked(MenuItem item, bool checked) override { menuChecked[item] = checked; }
    void setDropAccepted(bool accepted) override { dropAccepted = accepted; }
    bool showInFolder(const std::filesystem::path& file) override {
        if (folderShows) shownInFolder.push_back(file);
        return folderShows;
    }
    void setCaption(const std::string& text) override { caption = text; }
    void repaint() override {}
    void handlePendingEvents() override;
    void closeWindow() override;
    std::filesystem::path chooseLog() override;
    void forgetChosenLog() override { preselected.clear(); }
    void showMessage(const std::string& title, const std::string& text, const std::string&,
                     long) override
    {
        messages.push_back({title, text});
    }
    bool askYesNo(const std::string& title, const std::string& text) override {
        questions.push_back({title, text});
        if (onQuestion) onQuestion();
        return answersYes;
    }
    void setClipActive(bool active) override;
    void setClipAutoPlay(bool on) override { clipAutoPlay = on; }
    void openClip(const std::filesystem::path& clip) override;
    void stopClip() override { clipPlaying = false; }
    void closeClip() override { clipOpen = clipPlaying = false; }
    bool startViewer(const std::filesystem::path& file) override;
    bool showTextWindow(const std::filesystem::path& file) override;
    std::filesystem::path programFolder() const override { return folder; }

    std::size_t caretAt = 0;  // the search box's caret
};

}  // namespace logpellmark::testing
