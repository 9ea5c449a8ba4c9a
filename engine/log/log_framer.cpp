// Choosing how a log is framed: in chunks where it is a regular file, line by line as it comes
// otherwise.
#include "log_framer.h"

#include <algorithm>
#include <utility>

#include "chunked_framer.h"
#include "record_framer.h"

namespace logpellmark {

std::unique_ptr<LogFramer> OpenLogFramer(std::FILE* log, std::string name, CurrentLines* lines,
                                         LogFramer::Yield yield, std::uint32_t yieldEvery,
                                         const ReportKinds& kinds, const ReportKinds& noticed,
                                         const StationMatcher* wanted,
                                         const LogReading& reading) {
    const LineWalkRules rules{kinds, noticed, wanted, static_cast<bool>(yield)};
    YieldStride stride;
    stride.every = std::max<std::uint32_t>(yieldEvery, 1);
    if (std::unique_ptr<ChunkedFramer> chunked =
            ChunkedFramer::Open(log, name, lines, yield, stride, rules, reading)) {
        return chunked;
    }
    return std::make_unique<RecordFramer>(log, std::move(name), lines, std::move(yield), rules,
                                          RecordFramer::TakeOver{0, 0, true, stride});
}

}  // namespace logpellmark
