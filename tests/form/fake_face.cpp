// The stand-in window's behaviour: edits reported as a toolkit reports them, and a clip file
// that must exist to load, as the real controls need.
#include "fake_face.h"

#include "failure.h"

namespace logpellmark::testing {

// Each byte takes the path of a real keystroke: the controller's key handler first, then the edit
// at the end of the text, then setText, which reports the change.
void FakeFace::type(const std::string& keys) {
    for (const char key : keys) {
        // Without the cast a byte above 0x7F could turn negative where char is signed; \xC3 must
        // arrive as 195.
        int keyAscii = static_cast<unsigned char>(key);
        form->TxtCallsign_KeyPress(keyAscii);
        // The handler can swallow a key by setting it to 0; the box is then left alone and no
        // change is reported.
        if (keyAscii == 0) continue;
        // Read afresh for each key, so the next one extends what the controller made of the text,
        // not what was typed.
        std::string edited = controls[Control::TxtCallsign].text;
        if (keyAscii == '\b') {
            if (!edited.empty()) edited.pop_back();
        } else {
            edited.push_back(static_cast<char>(keyAscii));
        }
        setText(Control::TxtCallsign, edited);
    }
}

void FakeFace::clickSwitch() {
    // Flipped before the handler runs, so that isChecked already answers with the new state there.
    controls[Control::ChkDefault].checked = !controls[Control::ChkDefault].checked;
    form->ChkDefault_Click();
}

// Reports nothing to the controller; an index past the list throws std::out_of_range.
void FakeFace::chooseItem(Control box, std::size_t index) {
    controls[box].text = controls[box].items.at(index);
}

std::string FakeFace::text(Control control) const {
    const auto found = controls.find(control);
    return found == controls.end() ? std::string() : found->second.text;
}

// Only a differing text is reported, so a change handler that sets the box again ends the chain
// once the text stays the same.
void FakeFace::setText(Control control, const std::string& text) {
    ControlState& state = controls[control];
    const bool changed = state.text != text;
    state.text = text;
    caretAt = control == Control::TxtCallsign ? 0 : caretAt;  // a set text puts it first
    // Comes after the caret reset, so a caret the handler moves to the end stays there.
    if (changed && control == Control::TxtCallsign && form != nullptr) form->TxtCallsign_Change();
}

void FakeFace::setCaretToEnd(Control control) {
    if (control == Control::TxtCallsign) caretAt = controls[control].text.size();
}

void FakeFace::setToolTip(Control control, const std::string& text) {
    controls[control].toolTip = text;
}

void FakeFace::setEnabled(Control control, bool enabled) { controls[control].enabled = enabled; }

void FakeFace::setVisible(Control control, bool visible) { controls[control].visible = visible; }

bool FakeFace::isChecked(Control control) const {
    const auto found = controls.find(control);
    return found != controls.end() && found->second.checked;
}

void FakeFace::setItems(Control control, const std::vector<std::string>& items) {
    controls[control].items = items;
    controls[control].text.clear();
}

void FakeFace::handlePendingEvents() {
    ++pendingEventsHandled;
    if (onPendingEvents) onPendingEvents();
}

void FakeFace::closeWindow() {
    closed = true;
    form->Form_Unload();
}

std::filesystem::path FakeFace::chooseLog() {
    ++dialogsShown;
    // Saved before the answer overwrites it; a choice not forgotten in between shows up at the
    // next dialog.
    dialogOpenedWith = preselected;
    preselected = logAnswer;
    return logAnswer;
}

void FakeFace::setClipActive(bool active) {
    clipActive = active;
    if (!active) clipPlaying = false;
}

// A missing clip throws before any state changes. Playing starts here only if auto play and the
// active state were both set earlier.
void FakeFace::openClip(const std::filesystem::path& clip) {
    if (!std::filesystem::exists(clip)) throw Failure(ErrorNumber::FileNotFound, clip.string());
    clipOpen = true;
    clipPlaying = clipAutoPlay && clipActive;
}

bool FakeFace::startViewer(const std::filesystem::path& file) {
    if (viewerStarts) viewerOpened.push_back(file);
    return viewerStarts;
}

bool FakeFace::showTextWindow(const std::filesystem::path& file) {
    if (hasTextWindow) textWindowOpened.push_back(file);
    return hasTextWindow;
}

}  // namespace logpellmark::testing
