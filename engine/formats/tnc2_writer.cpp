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
        // Written in its parts, so that a long information line is never copied. The route
        // leaves out UI-View's " <UI ...>:" tail, which is its own, not the packet's.
        out.Write(record.station);
        out.Write(">");
        out.Write(record.route.route);
        out.Write(":");
        out.WriteLine(record.information);
    }

    void Finish(ExtractWriter&) override {}
};

}  // namespace

std::unique_ptr<RecordWriter> MakeTnc2Writer() { return std::make_unique<Tnc2Writer>(); }

}  // namespace logpellmark
