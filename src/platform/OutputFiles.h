#pragma once
// A file the program writes for the user (a picture, an exported drawing, joined print pages).
// It is written as a file without a name in the target's folder (a named part file where the file
// system has no such files) and put in place over the target once complete, so a failed or
// interrupted write, even one ended by SIGKILL, leaves neither half a file nor a damaged earlier
// one. Names are
// bytes: the target is opened and renamed exactly as it was given, whatever its encoding.
#include <memory>
#include <string>

class TTerminationCleanup;

class TOutputFile {
public:
    // Creates the unnamed file, or else Target + ".part<pid>-<n>" exclusively, with the
    // permissions a new file gets. Check IsOpen(); Error() says why it is not.
    explicit TOutputFile(std::string target);
    // Removes the temporary file unless Commit() succeeded.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }
    // The open temporary file; it stays open until Commit() or the end of the object.
    int Fd() const { return fFd; }
    const std::string& Target() const { return fTarget; }
    // Why the file could not be made, written or renamed, in the system's words.
    const std::string& Error() const { return fError; }

    // Writes the file to disk, closes it and renames it to the target. False, with Error(),
    // when any step fails; the temporary file is gone then too.
    bool Commit();

    // Removes the temporary file also when SIGINT, SIGTERM or SIGHUP end a program without an
    // event loop (see TTerminationCleanup; not for the window, which closes itself instead).
    void RemoveOnTerminationSignals();

private:
    void RemovePart();
    // Gives the complete unnamed file a part name beside the target; 0, or the errno.
    int NameUnnamed();

    std::string fTarget;
    std::string fPartPath;
    std::string fError;
    int fFd = -1;
    bool fUnnamed = false;
    std::unique_ptr<TTerminationCleanup> fTerminationCleanup;
};
