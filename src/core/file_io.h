#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quaderon {

// "name: reason" with the system's text for the error number.
std::string FileErrorText(const std::filesystem::path& file, int err);
// The reason given for a name that is a folder, FIFO, device or socket instead of a file.
constexpr const char* NotAFileReason = "Not a regular file";

// A file opened for reading only when it is a regular file. The open never blocks: a FIFO or a device
// named like a level or a history is refused, not waited on.
class RegularFile {
public:
    enum class Status { Open, Missing, Failed };

    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // Missing when nothing has that name; Failed (Error() says why) when it cannot be opened or is not a
    // regular file.
    Status Open(const std::filesystem::path& file);
    std::uintmax_t Size() const { return size_; }
    const std::string& Error() const { return error_; }

    // The whole file; fails with "File too large" when it holds more than `limit` bytes.
    bool ReadAll(std::string& bytes, std::uintmax_t limit);
    // Up to `count` bytes from `offset`; fewer at the end of the file.
    bool ReadAt(std::uintmax_t offset, std::size_t count, std::string& bytes);

private:
    bool Fail(int err);

    int fd_ = -1;
    std::uintmax_t size_ = 0;
    std::filesystem::path file_;
    std::string error_;
};

enum class ReadResult { Read, Missing, Failed };

// The whole of a regular file of at most `limit` bytes; `error` is "name: reason" on failure.
ReadResult ReadRegularFile(const std::filesystem::path& file, std::uintmax_t limit, std::string& bytes,
                           std::string& error);

// The file a name stands for once symbolic links are followed (at most 40 of them); the name itself when
// it is no link. The last link may point to a file that does not exist yet.
std::filesystem::path FollowLinks(const std::filesystem::path& file);

// The new content of a file, written beside it and not yet in its place. Commit puts it in place by one
// rename, so the target is always either the old or the new file as a whole. A file that is not committed
// leaves nothing behind.
//
// The temporary file gets a unique name, is created exclusively and never through a link, and has the
// target's permissions. A target that is a link is written through to the file it points to. A target
// the user made read-only is refused. Temporary files that a crashed writer left for the same target are
// removed.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // Writes and flushes the new content to disk; `error` is "name: reason" on failure.
    bool Write(const std::filesystem::path& target, const std::string& bytes, std::string& error);
    // The file the content will replace: the target with its links followed.
    const std::filesystem::path& Destination() const { return destination_; }
    bool Commit(std::string& error);

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path destination_;
    std::filesystem::path temp_;
};

// Write and Commit of a PendingFile.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& error);

// The name pattern of the temporary files: true when `name` is one made for a target named `targetName`.
// Holds the id of the process that made it.
bool IsTemporaryFileFor(const std::string& name, const std::string& targetName, long* pid = nullptr);

} // namespace quaderon
