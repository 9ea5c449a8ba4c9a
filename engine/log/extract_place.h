// Where the extract goes, and the checks that keep it off the logs being read.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include "extract_run.h"
#include "extract_writer.h"

namespace logpellmark {

// Yes when the extract of `output` is written whole or not at all: a format other than the
// UI-View extract, to a file rather than a stream. Such an extract is written beside its file
// and put in its place when the run succeeds (a device or a FIFO is written directly), so that
// a run that fails leaves nothing written. The UI-View extract is written as it goes and keeps
// what was written.
bool WrittenWholeOrNotAtAll(const ExtractOutput& output) noexcept;

// Opens the extract where `output` places it, for a run reading `log` (the open log, named
// `logPath`) of `input`; `extractPath` is set to its path ("-" for a stream). None, with
// nothing opened, when a file the format did not write is there and the place's
// `replaceOther` answers no. Throws Failure, before anything is opened for writing, for a name
// that is not a bare file name (52) and for an extract that would be one of the logs (75); and
// when the file cannot be created.
std::optional<ExtractWriter> OpenExtract(const ExtractInput& input, const ExtractOutput& output, std::FILE* log,
                          const std::filesystem::path& logPath,
                          std::filesystem::path& extractPath);

}  // namespace logpellmark
