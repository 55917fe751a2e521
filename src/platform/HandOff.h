#pragma once
// The hand-off of a file from a later start of the viewer to the window that runs already, and the
// answer that comes back: the wire format, where the channel lies, which start becomes the window,
// the sending end and the listening socket. Free of Qt; the window's receiving end is
// qt/SingleInstance.
//
// One window per user, decided atomically: the start that holds the lock file beside the socket is
// the window, every other start connects and hands its file over. File names are bytes on this
// system, so a name travels exactly as it came on the command line (made absolute): a name that is
// no valid UTF-8 still opens its file.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/FileLock.h"

// Name of the main window's class, and so of the channel both ends meet on.
inline constexpr const char HandOffWindowClass[] = "RUR0033";
// Longest file name (and reason) taken; a longer frame is refused whole rather than buffered.
inline constexpr size_t HandOffMaxPayload = 64 * 1024;

// What the window made of a file handed to it: shown, or not with the reason it gave the user.
struct THandOffAnswer {
    bool Shown = false;
    std::string Reason; // translated, UTF-8 but for the file name in it
    friend bool operator==(const THandOffAnswer&, const THandOffAnswer&) = default;
};

// Frames on the wire: a four-byte tag, the payload's length (32-bit little-endian), the payload.
// A request carries the file name's bytes ("" for a start without a file); an answer a status
// byte (0 shown, 1 not) and the reason.
inline constexpr char HandOffRequestTag[] = "KVH1";
inline constexpr char HandOffAnswerTag[] = "KVA1";
std::string EncodeHandOffRequest(const std::string& fileName);
std::string EncodeHandOffAnswer(const THandOffAnswer& answer);
std::optional<THandOffAnswer> DecodeHandOffAnswer(const std::string& payload);

// Collects one frame from bytes that arrive in pieces of any size.
class THandOffFrameReader {
public:
    enum class TState { Incomplete, Complete, Invalid };
    explicit THandOffFrameReader(const char* tag) : fTag(tag) {}
    // Bytes after a complete frame are ignored; a wrong tag or an oversized length is Invalid.
    TState Feed(const char* data, size_t size);
    TState State() const { return fState; }
    const std::string& Payload() const { return fPayload; }

private:
    const char* fTag;
    std::string fHeader;
    std::string fPayload;
    uint32_t fLength = 0;
    TState fState = TState::Incomplete;
};

// Full path of the hand-off socket for this user: in the runtime folder, or without one in the
// temporary folder under a name with the user id. The instance lock is LockFileFor(it).
std::string HandOffSocketPath();

struct THandOffPatience {
    // How long a start waits for a window that holds the lock but does not listen (yet, or again).
    std::chrono::milliseconds Start{10000};
    // How long it waits for the window's answer: the window opens the file first.
    std::chrono::milliseconds Answer{60000};
};

// What a start of the viewer window is to do.
struct TViewerStart {
    enum class TKind {
        Window,     // this start is the window: it holds Lock for as long as it runs
        HandedOver, // a window took the file and gave Answer
        Failed,     // Error says why no window took it and this start cannot be the window
    };
    TKind Kind = TKind::Failed;
    THandOffAnswer Answer;
    std::string Error;
    std::unique_ptr<TFileLock> Lock;
};

// Hands FileName (made absolute, since the window has another current folder; "" for none) to
// the window listening on SocketPath and waits for its answer, or takes the lock beside the socket
// and so becomes the window. A start that finds the lock held and nobody listening waits for the
// window to listen; a window that ends before it answers is followed by another try, so that the
// file is not lost.
TViewerStart HandOffOrBecomeWindow(const std::string& fileName,
                                   const std::string& socketPath = HandOffSocketPath(),
                                   const THandOffPatience& patience = {});

// The window's listening socket, for this user only. Listen only while holding the instance lock:
// it replaces whatever lies under the name (a socket left by a viewer that died).
class THandOffListener {
public:
    THandOffListener() = default;
    // Closes the socket and removes its file when it is still the one made here.
    ~THandOffListener();
    THandOffListener(const THandOffListener&) = delete;
    THandOffListener& operator=(const THandOffListener&) = delete;

    // Binds SocketPath owner-only (the socket gets its mode before its name) and listens; the
    // descriptor is non-blocking and closed on exec. False with ErrorText on failure.
    bool Listen(const std::string& socketPath, std::string* errorText = nullptr);
    void Close();
    int Fd() const { return fFd; }
    // A connection that waits, non-blocking and closed on exec; -1 when none does.
    int Accept() const;
    // True while the name leads to the socket made here (a cleaner or a user may remove it).
    bool InPlace() const;

private:
    std::string fPath;
    int fFd = -1;
    dev_t fDevice = 0;
    ino_t fInode = 0;
};
