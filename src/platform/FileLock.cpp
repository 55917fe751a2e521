/*
 * Holds an exclusive flock on a per-user lock file for as long as the object lives. The
 * constructor runs Acquire, which opens or creates the file and refuses anything that is not a
 * regular file owned by this user. It then polls a non-blocking flock until the patience runs out;
 * on failure fFd stays -1 and either fBusy or fError is set. StillInPlace and Renew let a
 * long-running holder notice that its file was unlinked, and lock the new file under the same
 * name.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "base/Translate.h"

namespace {

// Pause between flock attempts while waiting out the patience.
constexpr auto PollInterval = std::chrono::milliseconds(20);

} // namespace

TFileLock::TFileLock(std::string fileName, std::chrono::milliseconds patience)
    : fFileName(std::move(fileName)) {
    Acquire(patience);
}

TFileLock::~TFileLock() {
    Release();
}

void TFileLock::Release() {
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
}

bool TFileLock::Acquire(std::chrono::milliseconds patience) {
    // Reset so that Busy and Error describe this attempt only, since Renew calls Acquire again on
    // the same object.
    fBusy = false;
    fError.clear();
    // Close on exec: a program we start (a PDF viewer) must not keep our lock after we end.
    const int fd = ::open(fFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        fError = FormatText(_("Cannot use the lock file %s: %s"), {fFileName, std::strerror(errno)});
        return false;
    }
    struct stat info {};
    // fstat on the descriptor checks the file actually opened, not whatever the name leads to
    // after the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        fError = FormatText(_("The file %s is in the way and belongs to someone else."), {fFileName});
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            fError = FormatText(_("Cannot use the lock file %s: %s"), {fFileName, std::strerror(errno)});
            ::close(fd);
            return false;
        }
        // Checked only after a failed try, so a zero patience still gets exactly one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            fBusy = true;
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    fFd = fd;
    return true;
}

bool TFileLock::StillInPlace() const {
    if (fFd < 0) return false;
    struct stat held {
    }, named{};
    // lstat, not stat: a symbolic link put under the name does not count as the same file even if
    // it points to it.
    return ::fstat(fFd, &held) == 0 && ::lstat(fFileName.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool TFileLock::Renew() {
    if (StillInPlace()) return true;
    // The old lock is kept until the new one is ours: whoever locked a new file meanwhile wins.
    const int old = fFd;
    fFd = -1;
    // Zero patience: a new file already locked by another start is left to that start.
    const bool renewed = Acquire(std::chrono::milliseconds(0));
    if (renewed) {
        if (old >= 0) ::close(old);
    } else {
        fFd = old;
    }
    return renewed;
}

std::string LockFileFor(const std::string& fileName) {
    return fileName + ".lock";
}
