// Copying the chosen records: the start marker and the records as they are, or each record
// handed to the format's writer, decoded where the writer or the caller needs it.
#include "record_copier.h"

#include <optional>
#include <string>
#include <string_view>

#include "extract_place.h"
#include "header_route.h"
#include "log_text.h"
#include "record_time.h"
#include "start_marker.h"

namespace logpellmark {

// Each framed record passes through Take's tests in turn, and what survives reaches Copy, which
// opens the extract at the first such record. The counts, the path and a declined replacement
// gather in result_, which Finish and FailureNote rely on later. Finish belongs after the last
// Take, since it ends the format and closes the extract.
RecordCopier::RecordCopier(const ExtractRequest& request)
    : request_(request),
      selection_(request.selection),
      writer_(request.output.recordWriter),
      decodes_((writer_ != nullptr && writer_->NeedsPositions()) ||
               static_cast<bool>(request.hooks.recordChosen)) {
    result_.decoded = decodes_;
    if (request.selection.dedupeSeconds) {
        duplicates_ = std::make_unique<DuplicateFilter>(*request.selection.dedupeSeconds);
    }
}

void RecordCopier::Take(const FramedRecord& record) {
    // After a refusal extract_ is still null, so without this test the next chosen record would
    // call OpenExtract again.
    if (result_.replaceDeclined) return;
    // A report of a kind the run leaves out is only counted: it asks the switch nothing. The
    // framer was given the patterns (Patterns()), and hands over only records they match.
    if (!selection_.WantsMatched(record.header, record.station, record.considered)) return;
    if (!record.considered) {
        ++result_.timestampedLeftOut;
        return;
    }
    // Asked only of records that passed the selection and the kind test: one left out for its day
    // or kind never reaches the filter, so it cannot turn a later record into a repeat.
    if (duplicates_ &&
        duplicates_->IsRepeat(record.station,
                              RouteOfHeader(record.header, record.station).destination,
                              record.information, LogClockSecondsOfHeader(record.header))) {
        ++result_.duplicatesLeftOut;
        return;
    }
    Copy(record);
}

void RecordCopier::Copy(const FramedRecord& record) {
    if (!extract_) {
        std::optional<ExtractWriter> opened =
            OpenExtract(request_.input, request_.output, result_.extractPath);
        if (!opened) {
            result_.replaceDeclined = true;
            return;
        }
        extract_ = std::make_unique<ExtractWriter>(std::move(*opened));
        if (writer_ == nullptr) extract_->WriteLine(StartMarkerOf(record.header));
    }
    const auto& recordChosen = request_.hooks.recordChosen;
    // Neither writer nor hook needs the route or the report, so the two lines go out without
    // either being worked out.
    if (writer_ == nullptr && !recordChosen) {
        extract_->WriteLine(record.header);
        extract_->WriteLine(record.information);
        ++result_.recordsCopied;
        return;
    }
    ChosenRecord chosen{record.header, record.information, record.station,
                        RouteOfHeader(record.header, record.station)};
    AprsReport report;
    // The report lives on this call's stack and chosen points to it, so a writer or hook that
    // needs it later must copy it.
    if (decodes_) {
        report = DecodeAprsReport(chosen.route.destination, record.information);
        chosen.report = &report;
        if (report.kind == AprsReport::Kind::Position) ++result_.positions;
        if (report.kind == AprsReport::Kind::Undecodable) ++result_.undecodable;
    }
    if (writer_ != nullptr) {
        writer_->Add(chosen, *extract_);
    } else {
        extract_->WriteLine(record.header);
        extract_->WriteLine(record.information);
    }
    ++result_.recordsCopied;
    // Told last: a write that throws leaves the record uncounted and the hook uncalled.
    if (recordChosen) recordChosen(chosen);
}

void RecordCopier::Finish() {
    if (!extract_ && writer_ != nullptr &&
        std::holds_alternative<ExtractOnStream>(request_.output.place)) {
        std::optional<ExtractWriter> opened =
            OpenExtract(request_.input, request_.output, result_.extractPath);
        if (opened) extract_ = std::make_unique<ExtractWriter>(std::move(*opened));
    }
    if (!extract_) return;
    // Before Close, because a writer that holds its records until now still has them to write.
    if (writer_ != nullptr) writer_->Finish(*extract_);
    extract_->Close();
}

std::string RecordCopier::FailureNote() const {
    if (!WrittenWholeOrNotAtAll(request_.output) || (extract_ && !extract_->Replaces())) return {};
    std::filesystem::path target = result_.extractPath;
    // A path named in the request wins over result_.extractPath; with both empty, the note names
    // no file.
    if (const auto* path = std::get_if<std::filesystem::path>(&request_.output.place)) {
        target = *path;
    }
    if (target.empty()) return " (nothing was written)";
    return " (nothing was written to " + Utf8OfPath(target) + ")";
}

}  // namespace logpellmark
