// How a chosen record reaches an output format other than the UI-View extract itself.
#pragma once

#include <string_view>

#include "aprs_position.h"
#include "extract_writer.h"
#include "header_route.h"

namespace logpellmark {

// How much of a file's beginning BeganFile is shown.
inline constexpr std::size_t kOutputHeadBytes = 256;

// One record the run chose, as it lies in the log (line ends left out).
struct ChosenRecord {
    std::string_view header;
    std::string_view information;
    // The station as StationOfHeader gives it: a view into `header`.
    std::string_view station;
    // The route after the station (RouteOfHeader), found once for the writer and the decoder.
    HeaderRoute route;
    // The decoded report, when the writer (or an observer of the run) asked for one.
    const AprsReport* report = nullptr;
};

// Writes chosen records in one format. The run creates the extract at the first chosen
// record, hands each record to Add in log order, and calls Finish once after the last one,
// then closes the extract. When nothing was chosen, Finish is called only for an extract on a
// stream, which then gets a whole document with no record. Failures are thrown as Failure.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // Whether Add needs `report` decoded.
    virtual bool NeedsPositions() const = 0;
    // Whether Add keeps what it is given until Finish (a track per station) rather than
    // writing it at once.
    virtual bool HoldsUntilFinish() const { return false; }
    virtual void Add(const ChosenRecord& record, ExtractWriter& out) = 0;
    virtual void Finish(ExtractWriter& out) = 0;
    // Whether a file beginning with `head` (its first kOutputHeadBytes bytes, or all of a
    // shorter file) was written in this format; no where the format cannot be told.
    virtual bool BeganFile(std::string_view) const { return false; }
};

}  // namespace logpellmark
