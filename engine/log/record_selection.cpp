// The selection of records by station and day.
#include "record_selection.h"

#include <limits>

#include "log_record.h"

namespace logpellmark {

// Refuses a record as cheaply as it can: patterns first, then exclusions, and the header's day is
// parsed only when a date limit applies. The upper bound is the day after endDay and is itself
// refused, so a day of 999.5 still passes an end day of 999. Without an end day the bound is
// infinity and refuses nothing.
RecordSelection::RecordSelection(const ExtractSelection& selection)
    : selection_(selection),
      matcher_(selection.patterns),
      excluded_(selection.exclusions),
      excludes_(!selection.exclusions.empty()),
      startDay_(static_cast<double>(selection.startDay.value_or(0))),
      dayAfterEnd_(selection.endDay ? static_cast<double>(*selection.endDay) + 1
                                    : std::numeric_limits<double>::infinity()) {}

bool RecordSelection::WantsMatched(std::string_view header, std::string_view station,
                                   bool askSwitch) const {
    // A later pattern that matches meets the same date test: one match decides.
    if (excludes_ && excluded_.MatchesAny(station)) return false;
    if (askSwitch) lastSwitch_ = selection_.startDaySwitch && selection_.startDaySwitch();
    const bool filterOn = lastSwitch_;
    if (filterOn || selection_.endDay) {
        const double day = DayNumberOfHeader(header);
        if (filterOn && day < startDay_) return false;
        if (day >= dayAfterEnd_) return false;
    }
    return true;
}

}  // namespace logpellmark
