#include "platform/OutputFiles.h"

#include "platform/TerminationWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
// Enough for every part file a run of one process may leave while it writes several outputs.
constexpr int MaxAttempts = 100;

// The folder a target lies in, as the bytes of its name give it.
std::string FolderOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}
} // namespace

TOutputFile::TOutputFile(std::string target) : fTarget(std::move(target)) {
    const auto lock = LockAgainstTermination();
    // A file without a name until it is complete: whatever ends the program before (SIGKILL, a
    // crash, power loss), the kernel takes it back and nothing is left beside the target.
    // File systems without such files get a named part file, removed on every way out we see.
    const int unnamed = ::open(FolderOf(fTarget).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        fFd = unnamed;
        fUnnamed = true;
        return;
    }
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const std::string candidate =
            fTarget + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fFd = fd;
            fPartPath = candidate;
            return;
        }
        if (errno != EEXIST) break;
    }
    fError = std::strerror(errno);
}

TOutputFile::~TOutputFile() {
    // Before the clean-up goes: a signal now still finds the file to remove.
    RemovePart();
    fTerminationCleanup.reset();
}

void TOutputFile::RemovePart() {
    const auto lock = LockAgainstTermination();
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
    if (!fPartPath.empty()) ::unlink(fPartPath.c_str());
    fPartPath.clear();
}

void TOutputFile::RemoveOnTerminationSignals() {
    if (fTerminationCleanup) return;
    // Runs on the thread that waits for the signals, with the lock held that Commit() and
    // RemovePart() take: it never sees a half-renamed file.
    fTerminationCleanup = std::make_unique<TTerminationCleanup>([this] {
        if (!fPartPath.empty()) ::unlink(fPartPath.c_str());
    });
}

bool TOutputFile::Commit() {
    if (fFd < 0) {
        if (fError.empty()) fError = std::strerror(EBADF);
        return false;
    }
    int error = 0;
    if (::fsync(fFd) != 0 && errno != EINVAL) error = errno;
    const auto lock = LockAgainstTermination();
    if (error == 0 && fUnnamed) error = NameUnnamed();
    // Named and renamed back to back: the part name exists for two system calls.
    if (error == 0 && ::rename(fPartPath.c_str(), fTarget.c_str()) != 0) error = errno;
    if (::close(fFd) != 0 && error == 0) error = errno;
    fFd = -1;
    if (error != 0) {
        fError = std::strerror(error);
        RemovePart();
        return false;
    }
    fPartPath.clear();
    return true;
}

int TOutputFile::NameUnnamed() {
    // A part name beside the target for the moment before the rename; the file is complete.
    const std::string self = "/proc/self/fd/" + std::to_string(fFd);
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const std::string candidate =
            fTarget + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            fPartPath = candidate;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}
