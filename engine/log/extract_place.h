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

// The checks on where the extract goes that need no record, made before the first log is
// opened: standard output that is one of the logs (75); a path whose folder is not there (76;
// the first log's own folder is the log's to report), that is a folder or one of the logs (75).
// An extract named in a folder is checked when it is opened. Throws Failure.
void CheckExtractPlace(const ExtractInput& input, const ExtractOutput& output);

// Opens the extract where `output` places it, after CheckExtractPlace, for a run reading
// `input`; `extractPath` is set to its path ("-" for a stream). None, with nothing opened, when
// a file the format did not write is there and the place's `replaceOther` answers no. Throws
// Failure, before anything is opened for writing, for a name in a folder that is not a bare
// file name (52) or names one of the logs (75); and when the file cannot be created.
std::optional<ExtractWriter> OpenExtract(const ExtractInput& input, const ExtractOutput& output,
                          std::filesystem::path& extractPath);

}  // namespace logpellmark
