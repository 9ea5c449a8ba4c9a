// The report kinds a run considers, by name or by their characters.
#include "report_kinds.h"

namespace logpellmark {

namespace {

constexpr std::string_view kDefaultKinds = "!=$_`'";

}  // namespace

ReportKinds::ReportKinds(std::string_view characters) {
    for (const char c : characters) considered_[static_cast<unsigned char>(c)] = true;
}

ReportKinds ReportKinds::Default() { return ReportKinds(kDefaultKinds); }

ReportKinds ReportKinds::None() { return ReportKinds(std::string_view{}); }

ReportKinds ReportKinds::Positions() {
    ReportKinds kinds = Default();
    for (const char c : kTimestampedKinds) kinds.considered_[static_cast<unsigned char>(c)] = true;
    return kinds;
}

std::optional<ReportKinds> ReportKinds::OfText(std::string_view text) {
    if (text == "default") return Default();
    if (text == "positions") return Positions();
    if (text.empty()) return std::nullopt;
    // A kind is the line's first byte: printable ASCII, not a blank (an information line that
    // begins with a blank or a control byte is no report).
    for (const char c : text) {
        if (c <= ' ' || c > '~') return std::nullopt;
    }
    return ReportKinds(text);
}

ReportKinds ReportKinds::LeftOut(std::string_view characters) const {
    ReportKinds left = None();
    for (const char c : characters) {
        if (!Has(c)) left.considered_[static_cast<unsigned char>(c)] = true;
    }
    return left;
}

ReportKinds ReportKinds::With(const ReportKinds& more) const {
    ReportKinds both = *this;
    for (std::size_t i = 0; i < considered_.size(); ++i) both.considered_[i] |= more.considered_[i];
    return both;
}

std::string ReportKinds::Characters() const {
    std::string characters;
    for (std::size_t i = 0; i < considered_.size(); ++i) {
        if (considered_[i]) characters += static_cast<char>(i);
    }
    return characters;
}

}  // namespace logpellmark
