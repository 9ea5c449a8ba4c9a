// The writers of the formats other than the UI-View extract, one file each; MakeRecordWriter
// picks among them.
#pragma once

#include <memory>

#include "record_formats.h"
#include "record_writer.h"

namespace logpellmark {

// Each returns a new writer; none fails.
std::unique_ptr<RecordWriter> MakeTnc2Writer();
std::unique_ptr<RecordWriter> MakeCsvWriter(const FormatSettings& settings);
std::unique_ptr<RecordWriter> MakeGpxWriter(const FormatSettings& settings);
std::unique_ptr<RecordWriter> MakeKmlWriter(const FormatSettings& settings);

}  // namespace logpellmark
