// What the form controller asks of a window: the controls it reads and sets, and the platform
// pieces behind them (the log chooser, message boxes, the busy clip, the text viewer, the event
// loop). Each toolkit's window implements it and does nothing else of its own accord.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace logpellmark {

// The window's controls, by their names in the form.
enum class Control {
    Lbl1,
    TxtCallsign,
    Label2,
    CboDay,
    Label3,
    CboMonth,
    Label4,
    CboYear,
    Label1,
    Frame1,
    ChkDefault,
    Label5,
    TxtSavCsign,
    AnmAVI1,
    CmdOpen,
    CmdExit,
};

// The items of the window's menus, by their names in the form.
enum class MenuItem {
    MnuUiView,
    MnuGpx,
    MnuKml,
    MnuCsv,
    MnuShowExtract,
    MnuHelp,
    MnuAbout,
};

// All texts crossing this interface are UTF-8. A carriage return in a message's or a tool
// tip's text starts a new line.
class FormFace {
public:
    virtual ~FormFace() = default;

    // The text a text box, combo box, label or button shows.
    virtual std::string text(Control control) const = 0;
    // Replaces it; a text box reports the change as an edit would.
    virtual void setText(Control control, const std::string& text) = 0;
    // Puts a text box's caret after its last character.
    virtual void setCaretToEnd(Control control) = 0;
    // The longer text a person sees on pointing at the control; empty for none. A carriage
    // return starts a new line.
    virtual void setToolTip(Control control, const std::string& text) = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    virtual void setVisible(Control control, bool visible) = 0;
    // Whether the check box is ticked.
    virtual bool isChecked(Control control) const = 0;
    // Fills a combo box's list with `items`, with none of them chosen.
    virtual void setItems(Control control, const std::vector<std::string>& items) = 0;
    // How wide the control draws `text` in its own font, in twips (1440 to the inch).
    virtual int textWidthTwips(Control control, const std::string& text) const = 0;
    // Gives the control this width in twips, its left edge staying where it is.
    virtual void setWidth(Control control, int twips) = 0;

    virtual void setMenuEnabled(MenuItem item, bool enabled) = 0;
    // Marks an item of a menu's choice as the one chosen, or clears its mark.
    virtual void setMenuChecked(MenuItem item, bool checked) = 0;
    // Whether files dropped on the window are taken; the pointer says so while they are
    // dragged over it.
    virtual void setDropAccepted(bool accepted) = 0;

    // The window's caption.
    virtual void setCaption(const std::string& caption) = 0;
    // Draws the window now, before the next event is handled.
    virtual void repaint() = 0;
    // Lets the window handle the events waiting for it (input, painting, Exit) and returns.
    virtual void handlePendingEvents() = 0;
    // Closes the window and ends the program's event loop.
    virtual void closeWindow() = 0;

    // Asks the person for the log in the file-open dialog: one entry "Logfiles *.TXT", files
    // and folders that exist only, no read-only file or folder, a link taken as itself. Returns
    // the full path, or an empty path when the person cancels. The dialog preselects the last
    // choice until forgetChosenLog().
    virtual std::filesystem::path chooseLog() = 0;
    virtual void forgetChosenLog() = 0;

    // A modal box with the OK button only; returns when it is closed. `helpFile` and
    // `helpContext` are the error's, empty and 0 for our own.
    virtual void showMessage(const std::string& title, const std::string& text,
                             const std::string& helpFile = {}, long helpContext = 0) = 0;

    // A modal box asking a question, with the buttons Yes and No, No the default; yes when the
    // person chose Yes.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;

    // The busy clip. An inactive clip is drawn disabled and does not play.
    virtual void setClipActive(bool active) = 0;
    // With automatic play on, a clip starts playing once it is loaded.
    virtual void setClipAutoPlay(bool on) = 0;
    // Loads the clip file; throws Failure when it is missing (53) or no clip the control plays.
    virtual void openClip(const std::filesystem::path& clip) = 0;
    virtual void stopClip() = 0;
    // Unloads the clip; harmless when none is loaded.
    virtual void closeClip() = 0;

    // Starts the system's text viewer on `file` in a window of its own that takes the focus,
    // without waiting for it. Returns no when no viewer could be started.
    virtual bool startViewer(const std::filesystem::path& file) = 0;
    // Shows `file` in a plain read-only text window of the face's own; no when the face has
    // none or cannot read the file.
    virtual bool showTextWindow(const std::filesystem::path& file) = 0;
    // Opens the folder that holds `file` in the system's file manager, with the file selected
    // where the file manager can do that, without waiting for it. No when nothing could be
    // started.
    virtual bool showInFolder(const std::filesystem::path& file) = 0;

    // The folder search.avi and help.txt are read from.
    virtual std::filesystem::path programFolder() const = 0;
};

}  // namespace logpellmark
