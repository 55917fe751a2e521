#pragma once
// The unpack folders of one run. Each is made fresh (never an existing folder or link under the
// same name) with owner-only permissions directly in the temporary folder, and only folders made
// here are ever deleted, with one exception: the folders a viewer left behind when it was killed.
// Every folder holds a lock file that its viewer keeps locked (flock) for as long as the folder
// is in use; the kernel drops the lock when the process ends however it ends, so a folder whose
// lock is free belongs to nobody (RemoveAbandonedFolders).
#include "platform/TerminationWatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// The names of unpack folders: a prefix and a number.
inline constexpr char ZipUnpackPrefix[] = "Unpack_";
inline constexpr char PackedUnpackPrefix[] = "~KDX~";

class TTempDirs {
public:
    // Draws the number part of a folder name; 0 .. 2147483646.
    using TRandom = std::function<uint32_t()>;

    // The file inside each unpack folder whose lock tells a folder in use from an abandoned one.
    static constexpr const char LockFileName[] = ".korvane-viewer.lock";

    // TempFolder defaults to GetTempFolder(); Random to a generator seeded once per run.
    explicit TTempDirs(std::string tempFolder = {}, TRandom random = {});
    // Deletes the folders, as the program does when it ends.
    ~TTempDirs();
    TTempDirs(const TTempDirs&) = delete;
    TTempDirs& operator=(const TTempDirs&) = delete;

    // Makes TempFolder + Prefix + a fresh number, locks it and records it. Returns its path without
    // a trailing separator, or "" with ErrorText set when no folder could be made.
    std::string CreateUnpackFolder(const std::string& prefix, std::string* errorText = nullptr);

    // Deletes every recorded folder that is still the folder made here (same device and inode,
    // a real folder, not a link), with its content; links inside are removed, not followed.
    // Folders that cannot be deleted are left without a message.
    void DeleteTempDirs();

    // Removes one recorded folder now (an unpack that failed) under the same rules.
    void DeleteTempDir(const std::string& folder);

    // Removes every recorded folder but those named in Keep, so that a window holds only the
    // folders of what it shows.
    void DeleteTempDirsExcept(const std::vector<std::string>& keep);

    // Deletes the folders also when SIGINT, SIGTERM or SIGHUP ends the program, for programs
    // without an event loop (see TTerminationCleanup: call it before other threads start). Code
    // that fills the folders holds LockAgainstTermination(), so they are never deleted under it.
    void DeleteOnTerminationSignals();

    // Deletes the unpack folders in TempFolder (default GetTempFolder()) that a viewer left
    // behind: named as unpack folders, owned by this user, holding a lock file that no process
    // holds. A folder whose lock is held (a viewer at work, of any user) is never touched, nor
    // is anything without a lock file. Returns the folders deleted.
    static std::vector<std::string> RemoveAbandonedFolders(const std::string& tempFolder = {});

    const std::vector<std::string>& Folders() const { return fFolders; }
    const std::string& TempFolder() const { return fTempFolder; }

private:
    struct TCreated {
        std::string Path;
        dev_t Device;
        ino_t Inode;
        int LockFd; // holds the folder's lock until the folder is gone
    };
    bool IsOurs(const TCreated& entry) const;
    // Deletes the folders but leaves the lists alone: it runs on the thread that waits for the
    // signals, while the thread that owns the lists may be reading them.
    void DeleteFoldersOnly() const;

    std::string fTempFolder;
    TRandom fRandom;
    std::vector<TCreated> fCreated;
    std::vector<std::string> fFolders;
    std::unique_ptr<TTerminationCleanup> fTerminationCleanup;
};
