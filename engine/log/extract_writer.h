// Writes the extract: lines of bytes each followed by CR LF, gathered in a block and
// checked at every write, flush and close, so that no lost write goes unnoticed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace logpellmark {

class ExtractWriter {
public:
    // Creates (or replaces) the file at `path`; throws Failure when it cannot.
    static ExtractWriter Create(const std::filesystem::path& path);
    // Writes to an open stream that stays the caller's (standard output); `name` names it.
    static ExtractWriter OnStream(std::FILE* stream, std::string name);

    ExtractWriter(ExtractWriter&& other) noexcept;
    ExtractWriter& operator=(ExtractWriter&&) = delete;
    // Writes out what is held and closes the file without reporting: only reached when a
    // failure is already on its way, and the extract keeps what was written.
    ~ExtractWriter();

    void WriteLine(std::string_view line);
    // Writes bytes as they are, with no line end added.
    void Write(std::string_view bytes);
    // Writes out what is held and closes the file (or flushes the stream); throws Failure
    // when any of it fails.
    void Close();

private:
    ExtractWriter(std::FILE* file, std::string name, bool owned);
    void Flush();
    // Throws the failure for a write that failed with `error`: ReaderGone when the stream's
    // reader has gone, else what the error code says.
    [[noreturn]] void FailWriting(int error) const;

    std::FILE* file_;
    std::string name_;
    bool owned_;
    std::vector<char> pending_;
};

}  // namespace logpellmark
