// The extract run: frames the log into records, picks the wanted ones and copies them,
// creating the extract at the first copy.
#include "extract_run.h"

#include <cerrno>
#include <memory>
#include <system_error>

#include "extract_writer.h"
#include "failure.h"
#include "file_names.h"
#include "line_reader.h"
#include "log_record.h"

namespace logpellmark {

namespace {

constexpr std::size_t kStampLength = 16;
constexpr std::string_view kStartWord = "\xFE" "start";

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// Brings the caller's current lines up to date without copying every line read: the reader
// keeps the last two lines it returned, so a line is copied only when it is about to fall
// out of them, and when the run ends.
class CurrentLineKeeper {
public:
    CurrentLineKeeper(CurrentLines* lines, const LineReader& reader)
        : lines_(lines), reader_(reader) {}
    ~CurrentLineKeeper() {
        if (lines_ == nullptr) return;
        try {
            if (header_ != 0) lines_->header.assign(reader_.RecentLine(header_));
            if (information_ != 0) lines_->information.assign(reader_.RecentLine(information_));
        } catch (...) {
            // Out of memory while reporting: the run's own outcome matters more.
        }
    }
    CurrentLineKeeper(const CurrentLineKeeper&) = delete;
    CurrentLineKeeper& operator=(const CurrentLineKeeper&) = delete;

    // Called before a header candidate is read: the information line may be about to go.
    void BeforeHeaderRead() {
        if (information_ != 0 && information_ < reader_.LinesRead()) {
            if (lines_ != nullptr) lines_->information.assign(reader_.RecentLine(information_));
            information_ = 0;
        }
    }
    void HeaderRead() noexcept { header_ = reader_.LinesRead(); }
    void InformationRead() noexcept { information_ = reader_.LinesRead(); }

private:
    CurrentLines* lines_;
    const LineReader& reader_;
    std::uint64_t header_ = 0;       // number of the current header line, 0 for none this run
    std::uint64_t information_ = 0;  // number of the information line not yet handed over
};

// Opens the extract at the first copy. Refuses a name that is not a bare file name, and an
// extract that would be the log itself, before anything is opened for writing.
ExtractWriter OpenExtract(const ExtractRequest& request, std::filesystem::path& extractPath) {
    if (request.outputStream != nullptr) {
        extractPath = "-";
        return ExtractWriter::OnStream(request.outputStream, "standard output");
    }
    if (request.outputPath) {
        extractPath = *request.outputPath;
    } else {
        const std::string name = request.outputName ? request.outputName() : std::string();
        if (!IsBareFileName(name)) {
            throw Failure(ErrorNumber::BadFileName, "\"" + name + "\" is not a bare file name");
        }
        extractPath = request.outputFolder / (name + ".txt");
    }
    if (SameFile(extractPath, request.logPath)) {
        throw Failure(ErrorNumber::PathFileAccessError,
                      extractPath.string() + " is the log being read; choose another name");
    }
    return ExtractWriter::Create(extractPath);
}

OwnedFile OpenLog(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) throw FailureFromErrno(errno, path.string());
    // The reader reads in large blocks of its own; a second buffer would only copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return OwnedFile(file);
}

}  // namespace

ExtractResult RunExtract(const ExtractRequest& request, const std::function<void()>& yieldHook) {
    OwnedFile ownedLog;
    std::FILE* log = request.logStream;
    if (log == nullptr) {
        ownedLog = OpenLog(request.logPath);
        log = ownedLog.get();
    }
    LineReader reader(log, request.logPath.string(), LineReader::kDefaultBlockSize, kNotHeaderWord);
    CurrentLineKeeper keeper(request.currentLines, reader);
    std::unique_ptr<ExtractWriter> extract;
    ExtractResult result;
    const double startDay = static_cast<double>(request.startDay.value_or(0));

    const auto reportProgress = [&] {
        if (request.progress == nullptr) return;
        request.progress->bytesRead = reader.BytesConsumed();
        request.progress->recordsCopied = result.recordsCopied;
    };

    while (!reader.AtEnd()) {
        reportProgress();
        if (yieldHook) yieldHook();
        if (request.stopRequested && request.stopRequested()) {
            result.stopped = true;
            break;
        }

        // Framing: the next accepted header and its information line, of a considered kind.
        std::string_view header;
        std::string_view information;
        bool framed = false;
        while (!reader.AtEnd()) {
            keeper.BeforeHeaderRead();
            header = reader.NextLine();
            keeper.HeaderRead();
            // IsHeaderLine, with the word looked for while the line ends were found.
            if (!BeginsWithDigit(header) || reader.LastLineHasWatchedWord()) continue;
            StationOfHeader(header);  // fails the run on a malformed header
            // A header that is the log's last line is dropped.
            if (reader.AtEnd()) break;
            information = reader.NextLine();
            keeper.InformationRead();
            if (IsConsideredReport(information)) {
                // Reading may have moved the header; the reader still holds it.
                header = reader.RecentLine(reader.LinesRead() - 1);
                framed = true;
                break;
            }
        }
        if (!framed) break;

        // A later pattern that matches meets the same date test, so the first match decides.
        if (!FirstMatchingPattern(request.patterns, StationOfHeader(header))) continue;
        const bool filterOn = request.startDaySwitch && request.startDaySwitch();
        if (filterOn && DayNumberOfHeader(header) < startDay) continue;

        if (!extract) {
            extract = std::make_unique<ExtractWriter>(OpenExtract(request, result.extractPath));
            std::string marker(header.substr(0, kStampLength));
            marker += kStartWord;
            extract->WriteLine(marker);
        }
        extract->WriteLine(header);
        extract->WriteLine(information);
        ++result.recordsCopied;
    }

    reportProgress();
    if (extract) extract->Close();
    return result;
}

}  // namespace logpellmark
