// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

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

// The reason given when a write would have to follow a symbolic link that it must not follow.
constexpr const char* LinkReason = "A symbolic link; files are not written through links here";

// Whether `folder` lies inside `outer`, by their names (made absolute) rather than where links lead.
bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& outer);

// How a write treats symbolic links. The program folder is the player's own: a link in it was put there by
// the player and is followed. Anywhere else (a level folder, a folder the player chose) no link is followed:
// a target, a temporary file or a backup that is a link is refused, never written through or renamed over,
// and so is a folder below `Base` (a player's "sol_" folder beside the levels). The folders up to the
// target's own folder (or up to `Base`) are opened once, as named; everything after that is relative to it.
struct WriteScope {
    WriteScope() = default;
    WriteScope(std::filesystem::path playerFolder, std::filesystem::path base = {})
        : PlayerFolder(std::move(playerFolder)), Base(std::move(base))
    {
    }

    std::filesystem::path PlayerFolder; // the program folder; empty: links are followed nowhere
    std::filesystem::path Base;         // empty: the target's own folder
    // The new file's permissions never get wider than these: a backup gets those of the file it keeps.
    unsigned ModeLimit = 07777;
};

// The new content of a file, written beside it and not yet in its place. Commit puts it in place by one
// rename, so the target is always either the old or the new file as a whole. A file that is not committed
// leaves nothing behind.
//
// The temporary file gets a unique name, is created exclusively and never through a link, and has the
// target's permissions. Links: see WriteScope. A target the user made read-only is refused. Temporary
// files that a crashed writer left for the same target are removed.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // Writes and flushes the new content to disk; `error` is "name: reason" on failure.
    bool Write(const std::filesystem::path& target, const std::string& bytes, std::string& error,
               const WriteScope& scope = {});
    // The file the content will replace: the target, with its links followed in the program folder.
    const std::filesystem::path& Destination() const { return destination_; }
    // The permissions of the file being replaced; 0 for a new file.
    unsigned OldMode() const { return oldMode_; }
    // Keeps the file being replaced under `backupName` in the same folder, unless that name is taken (also
    // by a link): a second name for it, else a copy with its permissions. False when nothing was kept.
    bool KeepOld(const std::string& backupName);
    bool Commit(std::string& error);

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path destination_;
    std::string name_;     // of the destination, in its folder
    std::string tempName_; // in the same folder
    int folderFd_ = -1;
    unsigned oldMode_ = 0;
};

// Write and Commit of a PendingFile.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& error,
                         const WriteScope& scope = {});

// Renames a file within one folder under the rules of WriteScope: neither name may be a link (outside the
// program folder). False, with `error`, when it was not renamed.
bool RenameInFolder(const std::filesystem::path& from, const std::string& toName, std::string& error,
                    const WriteScope& scope = {});

// Lets the fuzz targets skip flushing to disk; the writes stay atomic.
void SetFileSyncForTesting(bool sync);

// The name pattern of the temporary files: true when `name` is one made for a target named `targetName`.
// Holds the id of the process that made it.
bool IsTemporaryFileFor(const std::string& name, const std::string& targetName, long* pid = nullptr);

} // namespace quaderon
