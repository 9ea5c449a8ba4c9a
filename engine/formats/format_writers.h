// The writers of the formats other than the UI-View extract, one file each; MakeRecordWriter
// picks among them.
#pragma once

#include <memory>

#include "position_store.h"
#include "record_formats.h"
#include "record_writer.h"

namespace logpellmark {

// The base of the writers that group positions by station (GPX, KML): Add keeps each chosen
// position, and Finish writes them all.
class StationTracksWriter : public RecordWriter {
public:
    explicit StationTracksWriter(const FormatSettings& settings) : settings_(settings) {}

    bool NeedsPositions() const override { return true; }
    bool HoldsUntilFinish() const override { return true; }
    void Add(const ChosenRecord& record, ExtractWriter&) override {
        store_.AddRecord(record, settings_.logClock);
    }

protected:
    FormatSettings settings_;
    PositionStore store_;
};

// Each returns a new writer; none fails.
std::unique_ptr<RecordWriter> MakeTnc2Writer();
std::unique_ptr<RecordWriter> MakeCsvWriter(const FormatSettings& settings);
std::unique_ptr<RecordWriter> MakeGpxWriter(const FormatSettings& settings);
std::unique_ptr<RecordWriter> MakeKmlWriter(const FormatSettings& settings);

}  // namespace logpellmark
