// The menus' commands: the format of the next extract, showing the last extract in its folder,
// Help and About.
#include <filesystem>
#include <utility>

#include "form_controller.h"
#include "report_texts.h"

namespace logpellmark {

// The four format items differ only in the value they hand to chooseFormat. There is no default
// case, so an item without a case here does nothing.
void FormController::MenuItem_Click(MenuItem item) {
    switch (item) {
    case MenuItem::MnuUiView: chooseFormat(OutputFormat::UiView); break;
    case MenuItem::MnuGpx: chooseFormat(OutputFormat::Gpx); break;
    case MenuItem::MnuKml: chooseFormat(OutputFormat::Kml); break;
    case MenuItem::MnuCsv: chooseFormat(OutputFormat::Csv); break;
    case MenuItem::MnuShowExtract: MnuShowExtract_Click(); break;
    case MenuItem::MnuHelp: MnuHelp_Click(); break;
    case MenuItem::MnuAbout: MnuAbout_Click(); break;
    }
}

// Keeps the format and its menu mark in step. A further format needs a row in the table as well as
// a case in MenuItem_Click, or its mark is never updated here.
void FormController::chooseFormat(OutputFormat format) {
    format_ = format;
    const std::pair<MenuItem, OutputFormat> items[] = {{MenuItem::MnuUiView, OutputFormat::UiView},
                                                       {MenuItem::MnuGpx, OutputFormat::Gpx},
                                                       {MenuItem::MnuKml, OutputFormat::Kml},
                                                       {MenuItem::MnuCsv, OutputFormat::Csv}};
    // Sets every mark, not just the new one, so that the former choice is cleared: choosing Kml
    // sets false, false, true, false.
    for (const auto& [item, itsFormat] : items) face_.setMenuChecked(item, itsFormat == format);
}

void FormController::MnuShowExtract_Click() {
    if (lastExtract_.empty()) return;
    std::error_code error;
    // With an error code the test does not throw; a path that cannot be examined counts as absent
    // and gets the same message.
    if (!std::filesystem::exists(lastExtract_, error)) {
        face_.showMessage(kProgramTitle, ShownPath(lastExtract_) + "\rThe extract is no longer there.");
        return;
    }
    // Only a false answer goes on to the message, which gives the path so that the extract can
    // still be found by hand.
    if (face_.showInFolder(lastExtract_)) return;
    face_.showMessage(kProgramTitle, "The folder could not be opened.\rThe extract is "
                                         + ShownPath(lastExtract_));
}

void FormController::MnuHelp_Click() {
    const std::filesystem::path help = face_.programFolder() / "help.txt";
    // The order matters: the text window is tried only if the viewer did not start, and the
    // message appears only when both returned false.
    if (face_.startViewer(help) || face_.showTextWindow(help)) return;
    face_.showMessage(kProgramTitle,
                      "The help viewer could not be started.\rThe help text is in " + ShownPath(help));
}

void FormController::MnuAbout_Click() {
    face_.showMessage("About Log Pellmark",
                      std::string(kProgramTitle) + " " + LOGPELLMARK_VERSION
                          + "\rExtracts the records of chosen stations from UI-View APRS logs.\r\r"
                            "Free software under the MIT licence, with no warranty: see the "
                            "licence that comes with it.\rThe source comes with it too: "
                          + ShownPath(face_.programFolder() / LOGPELLMARK_SOURCE_ARCHIVE));
}

}  // namespace logpellmark
