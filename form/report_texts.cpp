// The form's title, captions and questions, and paths as it shows them.
#include "report_texts.h"

#include "log_text.h"

namespace logpellmark {

std::string ShownPath(const std::filesystem::path& path) {
    return Utf8OfPath(path.lexically_normal().make_preferred());
}

std::string ReplaceQuestion(const std::filesystem::path& file) {
    return Utf8OfPath(file.filename()) + " already exists in " + ShownPath(file.parent_path())
           + " and is not an earlier extract. Replace it?";
}

std::string LogTitleOfPath(std::string_view path, char separator) {
    const std::size_t last = path.rfind(separator);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string RunningCaption(std::string_view title) {
    return "Zavezir - Processing " + std::string(title);
}

std::string FinishedCaption(std::string_view title) { return " " + std::string(title); }

}  // namespace logpellmark
