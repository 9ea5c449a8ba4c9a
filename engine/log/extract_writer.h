// Writes the extract: lines of bytes each followed by CR LF, gathered in a block and
// checked at every write, flush and close, so that no lost write goes unnoticed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file_replacement.h"

namespace logpellmark {

class ExtractWriter {
public:
    // Creates (or replaces) the file at `path`; throws Failure when it cannot.
    static ExtractWriter Create(const std::filesystem::path& path);
    // Writes a new version of the file at `path` beside it, and puts it in the file's place
    // only at Close (see FileReplacement): dropped before, it leaves an older file as it was.
    // Throws Failure when the new version cannot be begun.
    static ExtractWriter Replacing(const std::filesystem::path& path);
    // Writes to an open stream that stays the caller's (standard output); `name` names it.
    static ExtractWriter OnStream(std::FILE* stream, std::string name);

    ExtractWriter(ExtractWriter&& other) noexcept;
    ExtractWriter& operator=(ExtractWriter&&) = delete;
    // Writes out what is held and closes the file without reporting: only reached when a
    // failure is already on its way, and the extract keeps what was written; a replacement
    // not yet closed is dropped whole.
    ~ExtractWriter();

    void WriteLine(std::string_view line);
    // Writes bytes as they are, with no line end added.
    void Write(std::string_view bytes);
    // Writes out what is held and closes the file (or flushes the stream; or puts the
    // replacement in its file's place); throws Failure when any of it fails.
    void Close();

    // Yes when the writer writes a replacement (Replacing).
    bool Replaces() const noexcept { return replacement_ != nullptr; }

private:
    ExtractWriter(std::FILE* file, std::string name, bool owned);
    void Flush();
    // Throws the failure for a write that failed with `error`: ReaderGone when the stream's
    // reader has gone, else what the error code says.
    [[noreturn]] void FailWriting(int error) const;

    std::FILE* file_;
    std::string name_;
    bool owned_;
    std::size_t blockSize_;  // what is gathered before it is written
    std::vector<char> pending_;
    // The new version `file_` belongs to, when the writer writes one.
    std::unique_ptr<FileReplacement> replacement_;
};

}  // namespace logpellmark
