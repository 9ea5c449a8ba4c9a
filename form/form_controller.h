// The form's rules, once for every window: the starting state, the search box, the start-day
// switch, Help, Exit and the Open command, driven by the window's events through FormFace.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extract_run.h"
#include "failure.h"
#include "form_face.h"
#include "pattern_warnings.h"
#include "record_formats.h"

namespace logpellmark {

// The program's title: the window's first caption and the title of the second error box.
inline constexpr const char* kProgramTitle = "Log Pellmark";
// The most characters the new log's name may have, without ".txt".
inline constexpr int kNameLength = 8;

struct FormOptions {
    // The year the year list runs to, with the year after it; the clock's when unset.
    std::function<int()> currentYear;
    // How often a run lets the window handle its events, and how many records it tests
    // between looks at the clock.
    std::chrono::milliseconds eventPeriod{10};
    unsigned recordsPerClockCheck = 4096;
};

class FormController {
public:
    explicit FormController(FormFace& face, FormOptions options = {});
    FormController(const FormController&) = delete;
    FormController& operator=(const FormController&) = delete;

    // Event handlers, by the names the form gives them. The face calls each when its event
    // happens; Form_Load once, after it has made the controls.
    void Form_Load();
    void TxtCallsign_Change();
    // A character key in the search box; sets `keyAscii` to 0 to swallow the key.
    void TxtCallsign_KeyPress(int& keyAscii);
    void ChkDefault_Click();
    void CmdOpen_Click();
    void CmdExit_Click();
    // A menu item was chosen (by the mouse, its access key or its shortcut).
    void MenuItem_Click(MenuItem item);
    void MnuShowExtract_Click();
    void MnuHelp_Click();
    void MnuAbout_Click();
    // Files were dropped onto the window: while Open may be pressed, one log is opened as if
    // chosen in the file dialog; otherwise nothing happens.
    void Form_DragDrop(const std::vector<std::filesystem::path>& files);
    // The window is closing, by Exit or its title bar: a run in progress ends at its next
    // yield, with its files closed and the extract keeping what was written. The face then
    // ends its event loop.
    void Form_Unload();

    // The format the next Open writes.
    OutputFormat format() const { return format_; }

    // Yes while the Open command runs.
    bool running() const { return running_; }
    // The lines read last by any run.
    const CurrentLines& currentLines() const { return currentLines_; }
    // The items the form put in each date box.
    const std::vector<std::string>& dateItems(Control box) const;

private:
    bool dateChosen(Control box) const;
    void setOpenEnabled(bool enabled);
    // Files may be dropped while Open is enabled and no run goes on.
    void updateDropAccepted();
    // The Open command, with the log chosen in the dialog, or given (dropped).
    void openLog(const std::optional<std::filesystem::path>& given);
    // The status line's text and tool tip, the line widened where the text needs it.
    void showStatus(const std::string& text, const std::string& detail);
    PatternList buildPatternList();
    // Whether each of the three date boxes holds something.
    bool startDayFilledIn() const;
    // The start day the date boxes give while the switch is ticked; throws Failure (13) when
    // they give no date.
    std::optional<long> startDay() const;
    void startAnimation();
    void stopAnimation();
    // Makes `format` the one the next Open writes, and marks its menu item.
    void chooseFormat(OutputFormat format);
    void showOutcome(const ExtractResult& result);
    void reportFailure(const Failure& failure);

    FormFace& face_;
    FormOptions options_;
    std::vector<std::string> days_, months_, years_;
    CurrentLines currentLines_;
    // Whether the start-day switch is ticked, kept up to date by its clicks.
    bool switchOn_ = false;
    OutputFormat format_ = OutputFormat::UiView;
    // What is to be said of the patterns of the run going on.
    std::vector<PatternWarning> patternWarnings_;
    bool openEnabled_ = false;
    // The extract the last run that copied anything wrote; empty before one has.
    std::filesystem::path lastExtract_;
    bool running_ = false;
    bool exitRequested_ = false;
};

}  // namespace logpellmark
