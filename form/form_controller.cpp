// The form's rules and the Open command: what each event of the window does, for every face.
#include "form_controller.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>

#include "day_number.h"
#include "event_pump.h"
#include "failure.h"
#include "form_design.h"
#include "log_choice.h"
#include "log_text.h"
#include "upper_case.h"
#include "report_texts.h"
#include "run_report.h"
#include "pattern_warnings.h"
#include "station_patterns.h"

namespace logpellmark {

namespace {

constexpr int kFirstYear = 1999;

std::vector<std::string> TwoDigitNumbers(int last) {
    std::vector<std::string> numbers;
    for (int n = 1; n <= last; ++n) numbers.push_back((n < 10 ? "0" : "") + std::to_string(n));
    return numbers;
}

int ClockYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

// Marks the form busy for the length of a command, whichever way it ends, and calls `changed`
// after each change.
class RunningMark {
public:
    RunningMark(bool& running, std::function<void()> changed)
        : running_(running), changed_(std::move(changed)) {
        running_ = true;
        changed_();
    }
    ~RunningMark() {
        running_ = false;
        changed_();
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& running_;
    std::function<void()> changed_;
};

}  // namespace

FormController::FormController(FormFace& face, FormOptions options)
    : face_(face), options_(std::move(options)) {
    if (!options_.currentYear) options_.currentYear = ClockYear;
}

const std::vector<std::string>& FormController::dateItems(Control box) const {
    switch (box) {
    case Control::CboDay: return days_;
    case Control::CboMonth: return months_;
    case Control::CboYear: return years_;
    default: throw std::invalid_argument("not a date box");
    }
}

void FormController::Form_Load() {
    face_.setText(Control::TxtSavCsign, "Select");
    face_.setClipActive(false);
    face_.setVisible(Control::AnmAVI1, false);

    days_ = TwoDigitNumbers(31);
    months_ = TwoDigitNumbers(12);
    // Every year a log can have been written in, up to the next one.
    years_.clear();
    for (int year = kFirstYear; year <= options_.currentYear() + 1; ++year) {
        years_.push_back(std::to_string(year));
    }
    for (const Control box : {Control::CboDay, Control::CboMonth, Control::CboYear}) {
        face_.setItems(box, dateItems(box));
        face_.setEnabled(box, false);
    }
    setOpenEnabled(false);
    face_.setMenuEnabled(MenuItem::MnuShowExtract, false);
    chooseFormat(OutputFormat::UiView);
    switchOn_ = face_.isChecked(Control::ChkDefault);
}

void FormController::setOpenEnabled(bool enabled) {
    openEnabled_ = enabled;
    face_.setEnabled(Control::CmdOpen, enabled);
    updateDropAccepted();
}

void FormController::updateDropAccepted() { face_.setDropAccepted(openEnabled_ && !running_); }

void FormController::TxtCallsign_Change() {
    const std::string text = face_.text(Control::TxtCallsign);
    const std::string upper = UpperCaseText(text);
    if (upper != text) face_.setText(Control::TxtCallsign, upper);  // back here once, unchanged
    face_.setCaretToEnd(Control::TxtCallsign);
}

void FormController::TxtCallsign_KeyPress(int& keyAscii) {
    if (keyAscii == '\r') {
        keyAscii = 0;
        face_.setText(Control::TxtCallsign, UpperCaseText(face_.text(Control::TxtCallsign)));
        // A toolkit may move the caret on setting even an unchanged text.
        face_.setCaretToEnd(Control::TxtCallsign);
    }
    const bool dateMissing = !dateChosen(Control::CboDay) || !dateChosen(Control::CboMonth)
                             || !dateChosen(Control::CboYear);
    setOpenEnabled(!(face_.isChecked(Control::ChkDefault) && dateMissing));
}

bool FormController::dateChosen(Control box) const {
    // An item chosen from the list, or typed exactly as one of them.
    const std::string text = face_.text(box);
    for (const std::string& item : dateItems(box)) {
        if (item == text) return true;
    }
    return false;
}

void FormController::ChkDefault_Click() {
    switchOn_ = face_.isChecked(Control::ChkDefault);
    for (const Control box : {Control::CboDay, Control::CboMonth, Control::CboYear}) {
        face_.setEnabled(box, switchOn_);
    }
}

void FormController::CmdExit_Click() {
    exitRequested_ = true;
    face_.closeWindow();
}

void FormController::Form_Unload() { exitRequested_ = true; }

void FormController::CmdOpen_Click() { openLog(std::nullopt); }

void FormController::Form_DragDrop(const std::vector<std::filesystem::path>& files) {
    if (!openEnabled_ || running_ || files.empty()) return;
    if (files.size() > 1) {
        face_.showMessage(kProgramTitle, "Drop one log at a time: a run reads one log.");
        return;
    }
    openLog(files.front());
}

void FormController::openLog(const std::optional<std::filesystem::path>& given) {
    // Open is hidden during a run; this also keeps a stray click or shortcut from nesting one.
    if (running_) return;
    const std::string search = UpperCaseText(face_.text(Control::TxtCallsign));
    showStatus("", "");
    if (search.empty()) return;
    // A ticked switch with a day missing would run from the first record on: not what the tick
    // asks for.
    if (face_.isChecked(Control::ChkDefault) && !startDayFilledIn()) {
        face_.showMessage(kProgramTitle,
                          "Choose the start day (day, month and year), or clear Select Start.");
        return;
    }

    RunningMark mark(running_, [this] { updateDropAccepted(); });
    try {
        std::filesystem::path logPath;
        if (!given) {
            logPath = face_.chooseLog();
        } else if (const std::string refusal = RefusalOfLogChoice(*given); !refusal.empty()) {
            // As the dialog refuses such a choice.
            face_.showMessage("Open", refusal);
        } else {
            logPath = *given;
        }
        const std::string title = LogTitleOfPath(Utf8OfPath(logPath));
        if (logPath.empty()) return;

        face_.setCaption(RunningCaption(title));
        face_.repaint();
        face_.setVisible(Control::CmdOpen, false);

        // Where an earlier run failed at no line is not this one's: its lines stay for a report.
        currentLines_.step = RunStep::AtALine;
        ExtractRequest request;
        request.selection.patterns = buildPatternList();
        patternWarnings_ = PatternWarnings(request.selection.patterns);
        request.selection.startDay = startDay();
        startAnimation();

        request.input.log = logPath;
        // The extract goes beside the log, whatever the process's working folder is.
        ExtractNamedInFolder place;
        place.name = [this] { return face_.text(Control::TxtSavCsign); };
        place.folder = logPath.parent_path();
        place.extension = ExtensionOf(format_);
        // Asked at the first copy, when the name is read: an edit made during the run counts.
        place.replaceOther = [this](const std::filesystem::path& file) {
            return face_.askYesNo(kProgramTitle, ReplaceQuestion(file));
        };
        request.output.place = std::move(place);
        // UI-View stamps its records with the computer's local time.
        const std::unique_ptr<RecordWriter> writer =
            MakeRecordWriter(format_, FormatSettings{TimeZone::Local()});
        request.output.recordWriter = writer.get();
        // A map wants every position, those with a time stamp of their own too; the UI-View
        // extract keeps the six kinds it always took, byte for byte.
        if (format_ != OutputFormat::UiView) request.selection.kinds = ReportKinds::Positions();
        // The switch's state as its last click left it: asked at every matching record, where
        // asking the control itself would cost a window message each time.
        request.selection.startDaySwitch = [this] { return switchOn_; };
        request.hooks.currentLines = &currentLines_;
        request.hooks.stopRequested = [this] { return exitRequested_; };

        // An Exit during the pause for events while the patterns were built ends it here.
        ExtractResult result;
        if (!exitRequested_) {
            // The bytes read, for the pump: a long line's blocks count as well as records. The
            // run calls the pump after so many records, or a MiB read, and the pump looks at
            // the clock each time.
            ExtractProgress progress;
            request.hooks.progress = &progress;
            request.hooks.yieldEvery = options_.recordsPerClockCheck;
            EventPump pump([this] { face_.handlePendingEvents(); }, options_.eventPeriod, 1,
                           &progress.bytesRead);
            request.hooks.yield = std::ref(pump);
            result = RunExtract(request);
        }
        if (exitRequested_) return;  // the window is gone; nothing is left to put back

        face_.setCaption(FinishedCaption(title));
        face_.setVisible(Control::CmdOpen, true);
        face_.forgetChosenLog();
        stopAnimation();
        showOutcome(result);
    } catch (const Failure& failure) {
        reportFailure(failure);
    } catch (const std::bad_alloc&) {
        reportFailure(Failure(ErrorNumber::OutOfMemory));
    } catch (const std::exception& error) {
        reportFailure(Failure(51, kErrorSource, std::string("Internal error: ") + error.what()));
    }
}

PatternList FormController::buildPatternList() {
    const std::string search = LogBytesOfUtf8(face_.text(Control::TxtCallsign));
    // With more than one pattern the window handles its pending events once, after the
    // patterns are counted and before they are taken apart.
    if (search.find(',') != std::string::npos) face_.handlePendingEvents();
    return SplitSearchString(search);
}

bool FormController::startDayFilledIn() const {
    return !face_.text(Control::CboDay).empty() && !face_.text(Control::CboMonth).empty()
           && !face_.text(Control::CboYear).empty();
}

std::optional<long> FormController::startDay() const {
    if (!face_.isChecked(Control::ChkDefault)) return std::nullopt;
    return DayNumberOfDateTexts(LogBytesOfUtf8(face_.text(Control::CboMonth)),
                                LogBytesOfUtf8(face_.text(Control::CboDay)),
                                LogBytesOfUtf8(face_.text(Control::CboYear)));
}

void FormController::startAnimation() {
    face_.setVisible(Control::AnmAVI1, true);
    face_.setClipActive(true);
    face_.setClipAutoPlay(true);
    face_.openClip(face_.programFolder() / "search.avi");
}

void FormController::stopAnimation() {
    face_.setClipAutoPlay(false);
    face_.stopClip();
    face_.closeClip();
    face_.setVisible(Control::AnmAVI1, false);
}

void FormController::showOutcome(const ExtractResult& result) {
    // The tool tip names the extract by its full path. Only the UI-View extract leaves
    // timestamped reports out, by its own rule, so no option is named for them.
    std::string status = ShortRunSummary(result);
    std::string detail = RunSummary(result, ShownPath(result.extractPath), "");
    AddPatternWarnings(patternWarnings_, status, detail);
    showStatus(status, detail);
    if (result.recordsCopied > 0) {
        lastExtract_ = result.extractPath;
        face_.setMenuEnabled(MenuItem::MnuShowExtract, true);
    }
}

void FormController::showStatus(const std::string& text, const std::string& detail) {
    face_.setText(Control::Label1, text);
    face_.setToolTip(Control::Label1, detail);
    const ControlDesign& design = DesignOf(Control::Label1);
    face_.setWidth(Control::Label1,
                   std::clamp(face_.textWidthTwips(Control::Label1, text), design.width,
                              kStatusLineRightTwips - design.left));
}

void FormController::reportFailure(const Failure& failure) {
    // Once Exit was asked for the program is ending; nobody is left to read a report, and the
    // window is gone.
    if (exitRequested_) return;
    // A message box breaks its lines at a carriage return.
    face_.showMessage("Error", ErrorReportText(failure, "\r"), failure.helpFile(),
                      failure.helpContext());
    face_.showMessage(kProgramTitle, LinesReportText(currentLines_, "\r"));
    face_.forgetChosenLog();
    stopAnimation();
    face_.setVisible(Control::CmdOpen, true);
    // The run closed its own files before its failure reached us; the extract keeps what was
    // written.
}

}  // namespace logpellmark
