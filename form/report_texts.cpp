// The form's title and captions.
#include "report_texts.h"

namespace logpellmark {

std::string LogTitleOfPath(std::string_view path, char separator) {
    const std::size_t last = path.rfind(separator);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string RunningCaption(std::string_view title) {
    return "Zavezir - Processing " + std::string(title);
}

std::string FinishedCaption(std::string_view title) { return " " + std::string(title); }

}  // namespace logpellmark
