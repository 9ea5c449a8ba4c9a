// Which of the framed records a run copies: by station (patterns and exclusions) and by day.
#pragma once

#include <string_view>

#include "extract_run.h"

namespace logpellmark {

class RecordSelection {
public:
    // Keeps a reference to `selection`, which must outlive it.
    explicit RecordSelection(const ExtractSelection& selection);

    // Whether the record with this header and station is copied: its station matches a pattern
    // and no exclusion, and its day is not before the start day (while the switch is on) nor
    // after the end day. The switch is asked once for each record whose station is wanted,
    // when `askSwitch`; otherwise its last answer counts (a record only counted, never copied,
    // such as a report of a kind the run leaves out, asks nothing).
    bool Wants(std::string_view header, std::string_view station, bool askSwitch = true) const {
        return matcher_.MatchesAny(station) && WantsMatched(header, station, askSwitch);
    }
    // Wants, for a record whose station the patterns are known to match: a framer given them
    // hands over no other.
    bool WantsMatched(std::string_view header, std::string_view station,
                      bool askSwitch = true) const;

    // The station patterns: a station they surely do not match is never wanted.
    const StationMatcher& Patterns() const noexcept { return matcher_; }

private:
    const ExtractSelection& selection_;
    const StationMatcher matcher_;
    const StationMatcher excluded_;
    const bool excludes_;
    const double startDay_;
    const double dayAfterEnd_;
    mutable bool lastSwitch_ = false;
};

}  // namespace logpellmark
