// Writing a failure's report: error number, source and description, the last two lines read
// (each cut short and with its control bytes made visible), and the place.
#include "failure_report.h"

#include "console_text.h"
#include "run_report.h"

namespace logpellmark {

void ReportFailure(const Failure& failure, const CurrentLines& lines, const std::string& logName) {
    WriteError(ErrorReportText(failure, "\n") + "\n");
    // A failure at no line names none.
    if (lines.step != RunStep::AtALine) {
        WriteError(std::string(NoLineReportText(lines.step)) + "\n");
        return;
    }
    // The log's bytes go out as they are, to be shown in the log's own code page.
    for (const ReportedLine& line : ReportedLines(lines)) {
        WriteError(line.label);
        WriteError(line.visible, TextFrom::Log);
        WriteError(line.note + "\n");
    }
    if (lines.lineNumber > 0) {
        WriteError(std::string(kProgramName) + ": " + logName + ":" +
                   std::to_string(lines.lineNumber) + ": " + failure.description() + "\n");
    }
}

}  // namespace logpellmark
