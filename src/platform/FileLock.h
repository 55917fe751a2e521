#pragma once
// An exclusive flock on a small file of our own. The kernel drops it when the process ends, however
// it ends, so a lock can never be left behind by a crash. Used where two viewers of one user must
// not both act at once: which start becomes the window, and writing the settings file.
#include <chrono>
#include <string>

class TFileLock {
public:
    // Opens (making it, owner-only) FileName and waits up to Patience for the lock; zero tries
    // once. A file that is not a plain file of this user is never locked: someone else's file
    // must not decide for us.
    explicit TFileLock(std::string fileName,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(0));
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Locked() const { return fFd >= 0; }
    // True when the lock is held by another process (as opposed to a file that cannot be used).
    bool Busy() const { return fBusy; }
    // Why the file could not be used; "" when it is locked or merely busy.
    const std::string& Error() const { return fError; }
    const std::string& FileName() const { return fFileName; }

    // True while the name still leads to the file that is locked. A cleaner of the temporary
    // folder may remove it, and a later start would then lock a new file of the same name.
    bool StillInPlace() const;
    // Locks the file under the name again when it is no longer in place; false when another
    // process holds the new one (or it cannot be made).
    bool Renew();

private:
    bool Acquire(std::chrono::milliseconds patience);
    void Release();

    std::string fFileName;
    int fFd = -1;
    bool fBusy = false;
    std::string fError;
};

// The lock file that guards File: its name with ".lock" appended.
std::string LockFileFor(const std::string& fileName);
