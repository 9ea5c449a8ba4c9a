// The form's title, captions and questions, and paths as it shows them.
#include "report_texts.h"

#include "log_text.h"

namespace logpellmark {

// Resolves "." and ".." by the text alone, without asking the file system: "a/./b/../c" becomes
// "a/c", and a relative path stays relative.
std::string ShownPath(const std::filesystem::path& path) {
    return Utf8OfPath(path.lexically_normal().make_preferred());
}

void AddPatternWarnings(const std::vector<PatternWarning>& warnings, std::string& status,
                        std::string& detail) {
    // Without warnings both strings stay as they were; otherwise patterns 2 and 5 add "; check
    // patterns 2, 5" to the status.
    if (warnings.empty()) return;
    status += warnings.size() == 1 ? "; check pattern " : "; check patterns ";
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0) status += ", ";
        status += std::to_string(warnings[i].number);
        // The words as a sentence of their own, the pattern's bytes as text.
        std::string sentence = Utf8OfLogBytes(warnings[i].text);
        // Overwrites the first byte instead of adding one, so the warning's text must not be
        // empty.
        sentence.front() = 'P';
        detail += "\r" + sentence + ".";
    }
}

std::string ReplaceQuestion(const std::filesystem::path& file) {
    return Utf8OfPath(file.filename()) + " already exists in " + ShownPath(file.parent_path())
           + " and is not an earlier extract. Replace it?";
}

// The character after the last separator starts the title, so a path ending in a separator gives
// an empty one.
std::string LogTitleOfPath(std::string_view path, char separator) {
    const std::size_t last = path.rfind(separator);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string RunningCaption(std::string_view title) {
    return "Zavezir - Processing " + std::string(title);
}

std::string FinishedCaption(std::string_view title) { return " " + std::string(title); }

}  // namespace logpellmark
