#include "packages/TempDirs.h"

#include "base/Translate.h"
#include "platform/FileDescriptor.h"
#include "platform/QUAVGlobs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

uint32_t DefaultRandom() {
    static std::mt19937 generator{std::random_device{}()};
    static std::uniform_int_distribution<uint32_t> range(0, 2147483646);
    return range(generator);
}

// Enough attempts that only a flood of planted names, not bad luck, makes a run give up.
constexpr int MaxAttempts = 100;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class TLockStep { Locked, Retry, Failed };

// Takes the lock of a folder just made. A viewer starting meanwhile may take an unlocked folder
// for abandoned and delete it; it locks the folder first, so either this lock fails or the folder
// is found gone once locked, and a fresh name is tried.
TLockStep LockNewFolder(const std::string& folder, struct stat& info, int& lockFd, int& error) {
    const TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0) {
        error = errno;
        return error == ENOENT ? TLockStep::Retry : TLockStep::Failed;
    }
    if (::fstat(dir.Get(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = errno != 0 ? errno : ENOTDIR;
        return TLockStep::Failed;
    }
    ::fchmod(dir.Get(), 0700); // the umask may have taken owner bits away
    TFd lock(::openat(dir.Get(), TTempDirs::LockFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600));
    if (lock.Get() < 0) {
        error = errno;
        return error == ENOENT ? TLockStep::Retry : TLockStep::Failed;
    }
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        return error == EWOULDBLOCK ? TLockStep::Retry : TLockStep::Failed;
    }
    struct stat now {
    }, lockInfo{};
    if (::lstat(folder.c_str(), &now) != 0 || !SameFile(now, info) || ::fstat(lock.Get(), &lockInfo) != 0 ||
        lockInfo.st_nlink == 0)
        return TLockStep::Retry;
    lockFd = lock.Release();
    return TLockStep::Locked;
}

// A folder is made and its lock put in within microseconds; one without a lock for this long was
// left so.
constexpr time_t LocklessGraceSeconds = 10;

bool IsUnpackFolderName(const std::string& name) {
    for (const std::string_view prefix :
         {std::string_view(ZipUnpackPrefix), std::string_view(PackedUnpackPrefix)}) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

// Deletes Folder when it is an unpack folder of this user whose lock nobody holds.
bool RemoveIfAbandoned(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    const TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (dir.Get() < 0 || ::fstat(dir.Get(), &opened) != 0 || !SameFile(opened, info)) return false;
    const TFd lock(::openat(dir.Get(), TTempDirs::LockFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (lock.Get() < 0) {
        // No lock file: one being made this moment, or one whose maker was killed between making
        // the folder and its lock (or a viewer without locks). Only the last two grow old.
        if (errno != ENOENT || std::time(nullptr) - info.st_mtime < LocklessGraceSeconds) return false;
    } else if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    // Held from here on: the folder is ours to delete, unless it was swapped meanwhile.
    struct stat now {};
    if (::lstat(folder.c_str(), &now) != 0 || !SameFile(now, info)) return false;
    std::error_code ignored;
    fs::remove_all(fs::path(folder), ignored);
    return !fs::exists(fs::symlink_status(fs::path(folder), ignored));
}

} // namespace

TTempDirs::TTempDirs(std::string tempFolder, TRandom random)
    : fTempFolder(ExcludeTrailingPathDelimiter(tempFolder.empty() ? GetTempFolder() : tempFolder)),
      fRandom(random ? std::move(random) : TRandom(DefaultRandom)) {}

TTempDirs::~TTempDirs() {
    DeleteTempDirs();
    // Before the lists go: a clean-up running now still reads them.
    fTerminationCleanup.reset();
    // Folders that could not be deleted stay locked until the process ends, like the others.
    for (const TCreated& entry : fCreated)
        ::close(entry.LockFd);
}

void TTempDirs::DeleteOnTerminationSignals() {
    if (!fTerminationCleanup)
        fTerminationCleanup = std::make_unique<TTerminationCleanup>([this] { DeleteFoldersOnly(); });
}

void TTempDirs::DeleteFoldersOnly() const {
    const auto lock = LockAgainstTermination();
    for (const TCreated& entry : fCreated)
        if (IsOurs(entry)) {
            std::error_code ignored;
            fs::remove_all(fs::path(entry.Path), ignored);
        }
}

std::string TTempDirs::CreateUnpackFolder(const std::string& prefix, std::string* errorText) {
    const auto lock = LockAgainstTermination();
    int lastErrno = EEXIST;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const std::string folder =
            fTempFolder + PathDelimiter + prefix + std::to_string(fRandom() % 2147483647u);
        // mkdir fails on anything already there, a dangling link included: the folder is ours alone.
        if (::mkdir(folder.c_str(), 0700) != 0) {
            lastErrno = errno;
            if (lastErrno == EEXIST) continue;
            break;
        }
        struct stat info {};
        int lockFd = -1;
        const TLockStep step = LockNewFolder(folder, info, lockFd, lastErrno);
        if (step == TLockStep::Retry) continue;
        if (step == TLockStep::Failed) {
            // Made here and never used: not left behind.
            std::error_code ignored;
            fs::remove_all(fs::path(folder), ignored);
            break;
        }
        fCreated.push_back({folder, info.st_dev, info.st_ino, lockFd});
        fFolders.push_back(folder);
        return folder;
    }
    if (errorText != nullptr)
        *errorText =
            FormatText(_("Cannot create a folder in %s: %s"), {fTempFolder, std::strerror(lastErrno)});
    return {};
}

bool TTempDirs::IsOurs(const TCreated& entry) const {
    struct stat info {};
    if (::lstat(entry.Path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_dev != entry.Device || info.st_ino != entry.Inode) return false;
    // Still directly inside the temporary folder it was made in.
    return fs::path(entry.Path).parent_path() == fs::path(fTempFolder);
}

void TTempDirs::DeleteTempDir(const std::string& folder) {
    const auto lock = LockAgainstTermination();
    auto it =
        std::find_if(fCreated.begin(), fCreated.end(), [&](const TCreated& c) { return c.Path == folder; });
    if (it == fCreated.end()) return;
    if (IsOurs(*it)) {
        std::error_code ignored;
        fs::remove_all(fs::path(it->Path), ignored);
    }
    struct stat info {};
    if (::lstat(it->Path.c_str(), &info) == 0 && IsOurs(*it)) return; // left for the next attempt
    ::close(it->LockFd);
    fFolders.erase(std::remove(fFolders.begin(), fFolders.end(), it->Path), fFolders.end());
    fCreated.erase(it);
}

void TTempDirs::DeleteTempDirs() {
    DeleteTempDirsExcept({});
}

void TTempDirs::DeleteTempDirsExcept(const std::vector<std::string>& keep) {
    const auto lock = LockAgainstTermination();
    const std::vector<std::string> folders = fFolders;
    for (const std::string& folder : folders)
        if (std::find(keep.begin(), keep.end(), folder) == keep.end()) DeleteTempDir(folder);
}

std::vector<std::string> TTempDirs::RemoveAbandonedFolders(const std::string& tempFolder) {
    const std::string folder =
        ExcludeTrailingPathDelimiter(tempFolder.empty() ? GetTempFolder() : tempFolder);
    std::vector<std::string> removed;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return removed;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir))
        if (IsUnpackFolderName(entry->d_name)) candidates.push_back(folder + PathDelimiter + entry->d_name);
    ::closedir(dir);
    for (const std::string& candidate : candidates)
        if (RemoveIfAbandoned(candidate)) removed.push_back(candidate);
    return removed;
}
