// The run's sink: takes each framed record, keeps those the selection wants and writes them
// (the UI-View extract, or another format's writer), creating the extract at the first.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "duplicate_filter.h"
#include "extract_run.h"
#include "extract_writer.h"
#include "log_framer.h"
#include "record_selection.h"

namespace logpellmark {

class RecordCopier {
public:
    // Keeps a reference to `request`, which must outlive it.
    explicit RecordCopier(const ExtractRequest& request);

    // Copies the record when the selection wants it. Throws Failure as OpenExtract does at the
    // first copy, and when a write fails. Once the replacement of a file was declined there,
    // takes nothing more.
    void Take(const FramedRecord& record);
    // The selection's station patterns: a record whose station they surely do not match is
    // neither copied nor counted, and need not be taken at all.
    const StationMatcher& Patterns() const noexcept { return selection_.Patterns(); }
    // Whether the chosen records are kept until Finish (a track per station).
    bool HoldsUntilFinish() const noexcept {
        return writer_ != nullptr && writer_->HoldsUntilFinish();
    }
    // Whether the run is to end here: the file at the extract's place was not to be replaced.
    bool Ended() const noexcept { return result_.replaceDeclined; }

    // Finishes the format and closes the extract, when one was made; throws Failure when that
    // fails. A format written to a stream is finished even when nothing was chosen (a CSV
    // header row, an empty document), so that what reads the stream gets a whole one.
    void Finish();

    // What a failure of the run adds to its description, after the copier has gone: " (nothing
    // was written to NAME)" for an extract written whole or not at all (see
    // WrittenWholeOrNotAtAll) that was not written directly; empty otherwise.
    std::string FailureNote() const;

    // What was copied so far (`stopped` is the caller's to set).
    const ExtractResult& Result() const noexcept { return result_; }

private:
    void Copy(const FramedRecord& record);

    const ExtractRequest& request_;
    const RecordSelection selection_;
    RecordWriter* const writer_;
    // Whether a copied record's report is decoded: for a writer that needs positions, or for
    // the hook told of every record copied.
    const bool decodes_;
    std::unique_ptr<ExtractWriter> extract_;
    // Records copied lately, when records heard twice are to be left out.
    std::unique_ptr<DuplicateFilter> duplicates_;
    ExtractResult result_;
};

}  // namespace logpellmark
