// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinkHops = 40;
constexpr int MaxNameTries = 100;
// Room for ".<pid>.<random>.tmp" and the leading dot within the 255 bytes of a file name.
constexpr std::size_t TempNameStemBytes = 200;
constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view RandomChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t RandomLength = 6;

std::string TempStem(const std::string& targetName)
{
    return "." + targetName.substr(0, TempNameStemBytes) + ".";
}

std::string RandomText()
{
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, RandomChars.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < RandomLength; ++i)
        text += RandomChars[pick(random)];
    return text;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ProcessGone(long pid)
{
    return pid != static_cast<long>(::getpid()) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Names that earlier versions used for their temporary files: "<name>.tmp" and "<name>.tmp<pid>".
bool IsOldTemporaryFileFor(std::string_view name, const std::string& targetName)
{
    if (name.size() < targetName.size() + TempSuffix.size() ||
        name.substr(0, targetName.size()) != targetName)
        return false;
    name.remove_prefix(targetName.size());
    if (name.substr(0, TempSuffix.size()) != TempSuffix)
        return false;
    name.remove_prefix(TempSuffix.size());
    return name.empty() || AllDigits(name);
}

// Removes what a writer that died before its rename left for this target: our own regular files only,
// and only those whose writer no longer runs.
void RemoveLeftovers(int folderFd, const std::string& targetName)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        const bool ours = IsTemporaryFileFor(name, targetName, &pid)
                              ? ProcessGone(pid)
                              : IsOldTemporaryFileFor(name, targetName);
        if (!ours)
            continue;
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// pread, again when a signal interrupted it.
ssize_t ReadFrom(int fd, std::uintmax_t offset, char* into, std::size_t count)
{
    ssize_t n = 0;
    do
        n = ::pread(fd, into, count, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

bool syncWrites = true;

int Sync(int fd)
{
    return syncWrites ? ::fsync(fd) : 0;
}

bool IsLink(int folderFd, const std::string& name)
{
    struct stat info {};
    return ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// The folder a write goes to, opened once. In the program folder the links of the path are followed. Else
// the path up to `base` is opened as named and every folder after it must be a real folder. `error` names
// the link that was refused, or else `target`, and why.
int OpenWriteFolder(const fs::path& folder, const fs::path& target, const WriteScope& scope, bool follow,
                    std::string& error)
{
    const fs::path named = folder.empty() ? fs::path(".") : folder;
    fs::path below;
    fs::path start = named;
    if (!follow && !scope.Base.empty()) {
        const fs::path relative = named.lexically_normal().lexically_relative(scope.Base.lexically_normal());
        if (!relative.empty() && *relative.begin() != "..") {
            start = scope.Base;
            below = relative;
        }
    }
    int fd = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = FileErrorText(target, errno);
        return -1;
    }
    fs::path reached = start;
    for (const auto& part : below) {
        if (part.empty() || part == ".")
            continue;
        reached /= part;
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        const bool link = next < 0 && IsLink(fd, part.string());
        ::close(fd);
        if (next < 0) {
            error = link ? reached.string() + ": " + LinkReason : FileErrorText(target, err);
            return -1;
        }
        fd = next;
    }
    return fd;
}

bool WriteNewFile(int folderFd, const std::string& name, const std::string& bytes, unsigned mode, int& err)
{
    const int fd =
        ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        err = errno;
        return false;
    }
    if (!WriteAll(fd, bytes) || Sync(fd) != 0) {
        err = errno;
        ::close(fd);
        ::unlinkat(folderFd, name.c_str(), 0);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

std::string FileErrorText(const fs::path& file, int err)
{
    return file.string() + ": " + std::strerror(err);
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RegularFile::Fail(int err)
{
    error_ = FileErrorText(file_, err);
    return false;
}

RegularFile::Status RegularFile::Open(const fs::path& file)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    file_ = file;
    error_.clear();
    if (file.empty())
        return Status::Missing;
    // Non-blocking, so that a FIFO does not wait for a writer before it can be refused.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return Status::Missing;
        Fail(err);
        return Status::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int err = errno;
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        if (info.st_mode == 0)
            Fail(err);
        else if (folder)
            Fail(EISDIR);
        else
            error_ = file.string() + ": " + NotAFileReason;
        return Status::Failed;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<std::uintmax_t>(info.st_size);
    return Status::Open;
}

bool RegularFile::ReadAll(std::string& bytes, std::uintmax_t limit)
{
    if (size_ > limit)
        return Fail(EFBIG);
    std::string read;
    read.reserve(static_cast<std::size_t>(size_));
    char buffer[65536];
    std::uintmax_t offset = 0;
    for (;;) {
        const ssize_t n = ReadFrom(fd_, offset, buffer, sizeof buffer);
        if (n < 0)
            return Fail(errno);
        if (n == 0)
            break;
        offset += static_cast<std::uintmax_t>(n);
        // The file may grow while it is read.
        if (offset > limit)
            return Fail(EFBIG);
        read.append(buffer, static_cast<std::size_t>(n));
    }
    bytes = std::move(read);
    return true;
}

bool RegularFile::ReadAt(std::uintmax_t offset, std::size_t count, std::string& bytes)
{
    std::string read(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ReadFrom(fd_, offset + done, read.data() + done, count - done);
        if (n < 0)
            return Fail(errno);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    read.resize(done);
    bytes = std::move(read);
    return true;
}

ReadResult ReadRegularFile(const fs::path& file, std::uintmax_t limit, std::string& bytes, std::string& error)
{
    RegularFile in;
    switch (in.Open(file)) {
    case RegularFile::Status::Missing: return ReadResult::Missing;
    case RegularFile::Status::Failed: error = in.Error(); return ReadResult::Failed;
    case RegularFile::Status::Open: break;
    }
    if (!in.ReadAll(bytes, limit)) {
        error = in.Error();
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

fs::path FollowLinks(const fs::path& file)
{
    fs::path path = file;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::error_code ec;
        const fs::path link = fs::read_symlink(path, ec);
        if (ec)
            return path;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

bool IsTemporaryFileFor(const std::string& name, const std::string& targetName, long* pid)
{
    const std::string stem = TempStem(targetName);
    if (name.size() <= stem.size() + TempSuffix.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - TempSuffix.size(), TempSuffix.size(), TempSuffix) != 0)
        return false;
    const std::string_view middle =
        std::string_view(name).substr(stem.size(), name.size() - stem.size() - TempSuffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) || dot > 10 ||
        middle.size() - dot - 1 != RandomLength)
        return false;
    if (pid)
        *pid = std::stol(std::string(middle.substr(0, dot)));
    return true;
}

bool InsideFolder(const fs::path& folder, const fs::path& outer)
{
    if (outer.empty())
        return false;
    // By name, not by where links lead: a link elsewhere that points into the program folder is no way in.
    std::error_code ec;
    const fs::path inner = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
    const fs::path top = fs::absolute(outer, ec).lexically_normal();
    if (ec)
        return false;
    auto i = inner.begin();
    for (auto t = top.begin(); t != top.end(); ++t, ++i) {
        if (t->empty() && std::next(t) == top.end())
            break; // a trailing slash
        if (i == inner.end() || *i != *t)
            return false;
    }
    return true;
}

void SetFileSyncForTesting(bool sync)
{
    syncWrites = sync;
}

PendingFile::~PendingFile()
{
    Discard();
}

void PendingFile::Discard()
{
    if (folderFd_ >= 0) {
        if (!tempName_.empty())
            ::unlinkat(folderFd_, tempName_.c_str(), 0);
        ::close(folderFd_);
    }
    folderFd_ = -1;
    tempName_.clear();
}

bool PendingFile::Write(const fs::path& target, const std::string& bytes, std::string& error,
                        const WriteScope& scope)
{
    Discard();
    target_ = target;
    oldMode_ = 0;
    const bool follow = !scope.PlayerFolder.empty() && InsideFolder(target.parent_path(), scope.PlayerFolder);
    destination_ = follow ? FollowLinks(target) : target;
    name_ = destination_.filename().string();
    const auto fail = [&](int err) {
        error = FileErrorText(target, err);
        Discard();
        return false;
    };
    if (name_.empty() || name_ == "." || name_ == "..")
        return fail(EISDIR);

    folderFd_ = OpenWriteFolder(destination_.parent_path(), target, scope, follow, error);
    if (folderFd_ < 0)
        return false;

    struct stat old {};
    const bool exists = ::fstatat(folderFd_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists) {
        if (S_ISLNK(old.st_mode)) {
            // Outside the program folder, or a chain of links too long to follow.
            error = target.string() + ": " + LinkReason;
            Discard();
            return false;
        }
        if (S_ISDIR(old.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(old.st_mode)) {
            error = target.string() + ": " + NotAFileReason;
            Discard();
            return false;
        }
        // A file the user made read-only stays as it is, also for a user who could replace it.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::faccessat(folderFd_, name_.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(EACCES);
        oldMode_ = old.st_mode & 07777;
    }

    RemoveLeftovers(folderFd_, name_);

    int fd = -1;
    const unsigned newMode = 0666 & scope.ModeLimit;
    for (int attempt = 0; attempt < MaxNameTries && fd < 0; ++attempt) {
        tempName_ =
            TempStem(name_) + std::to_string(::getpid()) + "." + RandomText() + std::string(TempSuffix);
        // Never through a link: one planted under this name makes the open fail, and another name is tried.
        fd = ::openat(folderFd_, tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      exists ? 0600 & newMode : newMode);
        if (fd < 0) {
            const int err = errno;
            tempName_.clear();
            if (err != EEXIST && err != ELOOP)
                return fail(err);
        }
    }
    if (fd < 0)
        return fail(EEXIST);

    if (exists) {
        ::fchmod(fd, old.st_mode & 07777 & scope.ModeLimit);
        // Only possible with the right to do so; the file then keeps its owner too.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // not allowed: the new file belongs to us
        }
    }
    if (!WriteAll(fd, bytes) || Sync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0)
        return fail(errno);
    return true;
}

bool PendingFile::KeepOld(const std::string& backupName)
{
    if (folderFd_ < 0 || oldMode_ == 0 || backupName.empty() || backupName.find('/') != std::string::npos)
        return false;
    struct stat taken {};
    if (::fstatat(folderFd_, backupName.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    // linkat without AT_SYMLINK_FOLLOW names the file itself, never what a link points to.
    if (::linkat(folderFd_, name_.c_str(), folderFd_, backupName.c_str(), 0) == 0)
        return true;
    const int fd = ::openat(folderFd_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string bytes;
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[65536];
    while (read) {
        const ssize_t n = ReadFrom(fd, bytes.size(), buffer, sizeof buffer);
        if (n < 0)
            read = false;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    int err = 0;
    return read && WriteNewFile(folderFd_, backupName, bytes, info.st_mode & 0666, err);
}

bool PendingFile::Commit(std::string& error)
{
    if (tempName_.empty() || folderFd_ < 0) {
        error = FileErrorText(target_, EINVAL);
        return false;
    }
    // Relative to the folder opened before: a link planted in the meantime is replaced, not followed.
    if (::renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str()) != 0) {
        error = FileErrorText(target_, errno);
        Discard();
        return false;
    }
    tempName_.clear();
    Sync(folderFd_);
    Discard();
    return true;
}

bool WriteFileAtomically(const fs::path& target, const std::string& bytes, std::string& error,
                         const WriteScope& scope)
{
    PendingFile file;
    return file.Write(target, bytes, error, scope) && file.Commit(error);
}

bool RenameInFolder(const fs::path& from, const std::string& toName, std::string& error,
                    const WriteScope& scope)
{
    const bool follow = !scope.PlayerFolder.empty() && InsideFolder(from.parent_path(), scope.PlayerFolder);
    const int fd = OpenWriteFolder(from.parent_path(), from, scope, follow, error);
    if (fd < 0)
        return false;
    const std::string name = from.filename().string();
    bool done = false;
    if (!follow && (IsLink(fd, name) || IsLink(fd, toName)))
        error = from.string() + ": " + LinkReason;
    else if (::renameat(fd, name.c_str(), fd, toName.c_str()) != 0)
        error = FileErrorText(from, errno);
    else
        done = true;
    ::close(fd);
    return done;
}

} // namespace quaderon
