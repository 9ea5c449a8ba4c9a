// TNC2 monitor format: one packet a line, "STATION>DEST,PATH:INFO", the log's bytes unchanged.
#include <string>

#include "format_writers.h"
#include "header_route.h"

namespace logpellmark {

namespace {

class Tnc2Writer final : public RecordWriter {
public:
    bool NeedsPositions() const override { return false; }

    void Add(const ChosenRecord& record, ExtractWriter& out) override {
        // UI-View's " <UI ...>:" tail is its own, not the packet's.
        const HeaderRoute route = RouteOfHeader(record.header, record.station);
        line_.assign(record.station);
        line_ += '>';
        line_ += route.route;
        line_ += ':';
        line_ += record.information;
        out.WriteLine(line_);
    }

    void Finish(ExtractWriter&) override {}

private:
    // Kept between records, so that a line costs no allocation once the longest has been seen.
    std::string line_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeTnc2Writer() { return std::make_unique<Tnc2Writer>(); }

}  // namespace logpellmark
