// A new version of a file, written beside it under a temporary name and put in its place only
// when it is whole: a run that fails leaves the older file as it was, and no temporary behind.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace logpellmark {

class FileReplacement {
public:
    // Yes when output to `target` is to go through a replacement: a regular file, or no file
    // yet (a link counts as what it leads to). A device, a FIFO or a folder is not replaced:
    // it is written directly, or refused by whoever opens it.
    static bool Suits(const std::filesystem::path& target);

    // Creates the temporary beside `target` (beside the file a link leads to), with the
    // target's permissions when it exists. Throws Failure, named by the target, when the target
    // may not be written or the temporary cannot be made.
    explicit FileReplacement(const std::filesystem::path& target);
    // Closes and removes the temporary, when it was not put in the target's place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary, open for writing without a buffer of its own; it stays this object's.
    std::FILE* File() const noexcept { return file_; }

    // Writes the temporary out to the disk, closes it and puts it in the target's place,
    // replacing any file there in one step. Throws Failure, named by the target, when any of
    // that fails; the temporary is then removed.
    void Commit();

private:
    std::filesystem::path target_;
    std::string name_;  // the target as given, for messages
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
};

}  // namespace logpellmark
