// Which report kinds a run considers: the first byte of a record's information line decides.
// By default the six that put a station on a map as the original program took them; the
// position reports with a time stamp ("/" and "@") may be added, or any kinds named.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace logpellmark {

class ReportKinds {
public:
    // ! = $ _ ` ' : positions, raw GPS, weather and Mic-E (the extract as it always was).
    static ReportKinds Default();
    // The default's and / @ : every report that carries a position.
    static ReportKinds Positions();
    // No kind at all.
    static ReportKinds None();
    // The kinds a text names: "default", "positions", or the kind characters themselves
    // ("!=/@"), printable ASCII only; none for any other text or an empty one.
    static std::optional<ReportKinds> OfText(std::string_view text);

    // Yes when an information line beginning with `first` is considered.
    bool Has(char first) const noexcept { return considered_[static_cast<unsigned char>(first)]; }
    // Those of `characters` that are not among these kinds.
    ReportKinds LeftOut(std::string_view characters) const;
    // These kinds and those of `more`.
    ReportKinds With(const ReportKinds& more) const;
    // The kinds in byte order, as characters.
    std::string Characters() const;

    bool operator==(const ReportKinds&) const = default;

private:
    explicit ReportKinds(std::string_view characters);

    std::array<bool, 256> considered_{};
};

// The kinds of the position reports with a time stamp, which the default leaves out.
inline constexpr std::string_view kTimestampedKinds = "/@";

}  // namespace logpellmark
