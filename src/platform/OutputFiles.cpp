#include "platform/OutputFiles.h"

#include "platform/TerminationWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Enough for every part file a run of one process may leave while it writes several outputs.
constexpr int MaxAttempts = 100;
} // namespace

TOutputFile::TOutputFile(std::string target) : fTarget(std::move(target)) {
    const auto lock = LockAgainstTermination();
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
    if (::close(fFd) != 0 && error == 0) error = errno;
    fFd = -1;
    const auto lock = LockAgainstTermination();
    if (error == 0 && ::rename(fPartPath.c_str(), fTarget.c_str()) != 0) error = errno;
    if (error != 0) {
        fError = std::strerror(error);
        RemovePart();
        return false;
    }
    fPartPath.clear();
    return true;
}
