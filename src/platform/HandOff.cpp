/*
 * Implements the single-window hand-off over a Unix stream socket. A later start calls
 * HandOffOrBecomeWindow, which connects to the window's socket, sends a framed request with the
 * absolute file name and reads one framed answer within a deadline. When nobody listens, it takes
 * the lock file beside the socket and becomes the window. The window side uses THandOffListener,
 * which binds the socket in a private folder, renames it into place and remembers its device and
 * inode so that it only ever removes its own socket. Frames are built by Frame and reassembled
 * byte by byte by THandOffFrameReader.
 */
#include "platform/HandOff.h"

#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "base/Translate.h"
#include "platform/QUAVGlobs.h"

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

// Pause between rounds while a window holds the lock but is not listening.
constexpr auto RetryInterval = std::chrono::milliseconds(50);
// A window that ends before it answers is followed by another try; one that keeps doing so
// (a listener that is not a viewer) is given up.
constexpr int MaxWindowsEnded = 3;
// Four tag bytes followed by four length bytes.
constexpr size_t HeaderSize = 8;

// Only the first four bytes of Tag are copied, so the tag constants' terminating NUL is left out.
// Example: Frame("KVH1", "/a") gives K V H 1, then 02 00 00 00 (lowest byte first), then "/a".
std::string Frame(const char* tag, const std::string& payload) {
    std::string bytes(tag, 4);
    const auto length = static_cast<uint32_t>(payload.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + payload;
}

// poll takes an int timeout: 0 once the deadline has passed, so poll returns at once, and clamped
// to INT_MAX for a far deadline.
int MillisecondsLeft(TClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left <= 0 ? 0 : left > INT_MAX ? INT_MAX : int(left);
}

// The path must be shorter than sun_path, so that the zeroed structure keeps a NUL after it; an
// empty path is refused too.
bool FillAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool IsOwnSocket(const struct stat& info) {
    return S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

// A connection to the window, or -1. Only a socket of this user's is tried: one someone else
// made could collect our file names. Busy: a window listens but its queue of connections is full.
int ConnectToWindow(const std::string& path, bool& busy) {
    busy = false;
    struct stat info {};
    sockaddr_un address;
    // lstat, so a symbolic link under the name is refused rather than followed to someone else's
    // socket.
    if (::lstat(path.c_str(), &info) != 0 || !IsOwnSocket(info) || !FillAddress(path, address)) return -1;
    // Non-blocking, so a connect to a listener whose backlog is full fails with EAGAIN instead of
    // waiting.
    TFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.Get() < 0) return -1;
    int result;
    do
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result == 0) return fd.Release();
    // EAGAIN tells a listening window with a full queue apart from no listener at all; the caller
    // then waits instead of trying the lock.
    busy = errno == EAGAIN;
    return -1;
}

// Outcomes of one request and answer; Ended covers the peer closing as well as any other send or
// receive error.
enum class TExchange { Answered, Ended, TimedOut, Garbled };

// Waits for Events on Fd until Deadline; false when the time is up.
bool WaitFor(int fd, short events, TClock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return true; // the read or write that follows tells what is wrong
    }
}

// Sends the whole request, then reads until one complete answer frame arrives. Both phases share
// one deadline, and because the socket is non-blocking, each EAGAIN waits in poll only for the
// time that is left.
TExchange Exchange(int fd, const std::string& request, TClock::time_point deadline, THandOffAnswer& answer) {
    for (size_t sent = 0; sent < request.size();) {
        // No SIGPIPE when the window went away meanwhile: that is an answer like any other.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd, POLLOUT, deadline)) return TExchange::TimedOut;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A zero return or an error such as EPIPE: the window is gone.
            return TExchange::Ended;
        }
    }
    THandOffFrameReader reader(HandOffAnswerTag);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            const THandOffFrameReader::TState state = reader.Feed(buffer, size_t(n));
            if (state == THandOffFrameReader::TState::Invalid) return TExchange::Garbled;
            if (state == THandOffFrameReader::TState::Complete) {
                // A frame with the right tag but a status byte other than 0 or 1 is still Garbled.
                const std::optional<THandOffAnswer> decoded = DecodeHandOffAnswer(reader.Payload());
                if (!decoded) return TExchange::Garbled;
                answer = *decoded;
                return TExchange::Answered;
            }
        } else if (n == 0) {
            return TExchange::Ended;
        } else if (errno == EAGAIN) {
            if (!WaitFor(fd, POLLIN, deadline)) return TExchange::TimedOut;
        } else if (errno != EINTR) {
            return TExchange::Ended;
        }
    }
}

TViewerStart Failed(std::string error) {
    TViewerStart start;
    start.Kind = TViewerStart::TKind::Failed;
    start.Error = std::move(error);
    return start;
}

} // namespace

std::string EncodeHandOffRequest(const std::string& fileName) {
    return Frame(HandOffRequestTag, fileName);
}

std::string EncodeHandOffAnswer(const THandOffAnswer& answer) {
    // Status 0 means shown. The reason is cut to HandOffMaxPayload - 1 bytes, so that with the
    // status byte the payload stays within the limit the reader enforces.
    std::string payload(1, answer.Shown ? '\0' : '\1');
    payload += answer.Reason.substr(0, HandOffMaxPayload - 1);
    return Frame(HandOffAnswerTag, payload);
}

std::optional<THandOffAnswer> DecodeHandOffAnswer(const std::string& payload) {
    // Everything after the status byte is the reason, which may be empty.
    if (payload.empty() || (payload[0] != '\0' && payload[0] != '\1')) return std::nullopt;
    return THandOffAnswer{payload[0] == '\0', payload.substr(1)};
}

// Header bytes are taken one at a time, so a wrong tag byte is rejected as it arrives and the
// length is decoded as soon as the eighth byte is in; payload bytes are then copied in runs.
// Example: if a length of 5 comes in a first piece of 6 bytes and a second of 7, the second piece
// finishes the header with 2 bytes and supplies all 5 payload bytes.
THandOffFrameReader::TState THandOffFrameReader::Feed(const char* data, size_t size) {
    size_t at = 0;
    while (fState == TState::Incomplete && at < size) {
        if (fHeader.size() < HeaderSize) {
            const char c = data[at++];
            if (fHeader.size() < 4 && c != fTag[fHeader.size()]) return fState = TState::Invalid;
            fHeader += c;
            if (fHeader.size() < HeaderSize) continue;
            fLength = 0;
            for (size_t i = 0; i < 4; ++i)
                fLength |= uint32_t(static_cast<unsigned char>(fHeader[4 + i])) << (8 * i);
            // Refused before any payload is buffered.
            if (fLength > HandOffMaxPayload) return fState = TState::Invalid;
        } else {
            const size_t take = std::min(size - at, size_t(fLength) - fPayload.size());
            fPayload.append(data + at, take);
            at += take;
        }
        // Also met right after the header when the length is zero, so an empty payload completes
        // without another byte.
        if (fHeader.size() == HeaderSize && fPayload.size() == fLength) fState = TState::Complete;
    }
    // Once Complete or Invalid, the state sticks, and later calls return it without looking at
    // their bytes.
    return fState;
}

std::string HandOffSocketPath() {
    const std::string name = std::string("korvane-viewer-") + HandOffWindowClass;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // Only an absolute XDG_RUNTIME_DIR that exists as a folder is used. In the shared temporary
    // folder the uid is appended, so that users get separate sockets.
    if (runtime != nullptr && runtime[0] == '/' && fs::is_directory(runtime, error))
        return std::string(runtime) + "/" + name;
    return ExcludeTrailingPathDelimiter(GetTempFolder()) + "/" + name + "-" + std::to_string(::getuid());
}

TViewerStart HandOffOrBecomeWindow(const std::string& fileName, const std::string& socketPath,
                                   const THandOffPatience& patience) {
    // Normalised lexically, without resolving links. If making the name absolute fails, it travels
    // as given.
    std::string name = fileName;
    if (!name.empty()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(fs::path(name), error);
        if (!error) name = absolute.lexically_normal().string();
    }
    // Refused before connecting, because the window's reader would reject the frame; the message
    // quotes only the first 200 bytes.
    if (name.size() > HandOffMaxPayload)
        return Failed(FormatText(_("The file name is too long: %s"), {name.substr(0, 200) + "..."}));
    const std::string request = EncodeHandOffRequest(name);

    // Each round tries the socket first, then the lock. The start deadline is measured again
    // whenever a window ends, so each new window gets the full Start patience.
    int windowsEnded = 0;
    auto startDeadline = TClock::now() + patience.Start;
    for (;;) {
        bool busy = false;
        if (TFd connection(ConnectToWindow(socketPath, busy)); connection.Get() >= 0) {
            TViewerStart start;
            // The answer deadline starts only once a connection exists.
            switch (Exchange(connection.Get(), request, TClock::now() + patience.Answer, start.Answer)) {
            case TExchange::Answered:
                start.Kind = TViewerStart::TKind::HandedOver;
                return start;
            case TExchange::TimedOut:
                return Failed(FormatText(_("The viewer that runs already did not answer within %s seconds; "
                                           "it may still open the file."),
                                         {std::to_string((patience.Answer.count() + 999) / 1000)}));
            case TExchange::Garbled:
                return Failed(_("The viewer that runs already gave an answer that cannot be read."));
            case TExchange::Ended:
                // Closed by its user, or crashed, before it answered: the file goes to whichever
                // start is the window next, maybe this one.
                if (++windowsEnded >= MaxWindowsEnded)
                    return Failed(_("The viewer that runs already ended before it answered."));
                startDeadline = TClock::now() + patience.Start;
                continue;
            }
        }
        // A full queue means a window is listening, so the lock is skipped and this start waits.
        if (!busy) {
            // Zero patience. A lock that is won moves into TViewerStart::Lock and is held for the
            // window's life; one held by another start is dropped with this block.
            auto lock = std::make_unique<TFileLock>(LockFileFor(socketPath));
            if (lock->Locked() || !lock->Busy()) {
                // Without a usable lock file nothing can be decided: this start shows its window
                // all the same, only it cannot take files from later starts (Error says why).
                TViewerStart start;
                start.Kind = TViewerStart::TKind::Window;
                if (lock->Locked())
                    start.Lock = std::move(lock);
                else
                    start.Error = lock->Error();
                return start;
            }
        }
        // The window holds the lock but does not listen: it is starting, or listens again soon
        // after its socket was removed.
        if (TClock::now() >= startDeadline)
            return Failed(_("Another viewer is starting, but it does not take the file."));
        std::this_thread::sleep_for(RetryInterval);
    }
}

THandOffListener::~THandOffListener() {
    Close();
}

// InPlace needs the open descriptor, so it is checked before closing. Only a name that still leads
// to this socket's inode is unlinked, which leaves alone a socket that another window has since
// put in place.
void THandOffListener::Close() {
    if (fFd < 0) return;
    if (InPlace()) ::unlink(fPath.c_str());
    ::close(fFd);
    fFd = -1;
}

// Steps: refuse a foreign file under the name, make a private folder beside it, bind, chmod,
// listen and rename into place, then record device and inode for InPlace. Any earlier socket is
// closed first.
bool THandOffListener::Listen(const std::string& socketPath, std::string* errorText) {
    Close();
    const auto fail = [&](const std::string& text) {
        if (errorText) *errorText = text;
        return false;
    };
    const auto failWithErrno = [&] {
        return fail(
            FormatText(_("Cannot take files handed over at %s: %s"), {socketPath, std::strerror(errno)}));
    };
    struct stat info {};
    // A missing name is fine. Anything that exists must be this user's socket, which the rename
    // then replaces.
    if (::lstat(socketPath.c_str(), &info) == 0 && !IsOwnSocket(info))
        return fail(FormatText(_("The file %s is in the way and belongs to someone else."), {socketPath}));

    // Bound in a private folder beside the name and renamed into place: the socket is owner-only
    // before anyone can reach it, and a socket left by a viewer that died is replaced in one step.
    const size_t slash = socketPath.rfind('/');
    // The folder lies beside the final name, so the rename stays on one file system; mkdtemp makes
    // it accessible to this user only.
    std::string folder =
        (slash == std::string::npos ? std::string(".") : socketPath.substr(0, slash)) + "/kvXXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) return failWithErrno();
    const std::string staging = folder + "/s";
    const auto cleanUp = [&] {
        ::unlink(staging.c_str());
        ::rmdir(folder.c_str());
    };
    sockaddr_un address;
    // Both names are checked for length before anything is made under the name. The second call
    // overwrites address, which is why the staging address is filled again below.
    if (!FillAddress(staging, address) || !FillAddress(socketPath, address)) {
        cleanUp();
        errno = ENAMETOOLONG;
        return failWithErrno();
    }
    FillAddress(staging, address);
    TFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // chmod comes before rename, so the socket is owner-only before it is reachable under the
    // public name. The lstat after the rename records what InPlace compares with later.
    if (fd.Get() < 0 || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(staging.c_str(), 0600) != 0 || ::listen(fd.Get(), SOMAXCONN) != 0 ||
        ::rename(staging.c_str(), socketPath.c_str()) != 0 || ::lstat(socketPath.c_str(), &info) != 0) {
        // The cleanUp calls may change errno, so it is saved for the message.
        const int saved = errno;
        cleanUp();
        errno = saved;
        return failWithErrno();
    }
    // After the rename only the empty folder is left to remove.
    cleanUp();
    fPath = socketPath;
    fDevice = info.st_dev;
    fInode = info.st_ino;
    fFd = fd.Release();
    return true;
}

// Loops until a connection from this user arrives or accept fails. A peer with another uid, or one
// whose credentials cannot be read, is closed by TFd, and the next waiting connection is tried.
// When nothing waits, the non-blocking accept fails and -1 is returned.
int THandOffListener::Accept() const {
    if (fFd < 0) return -1;
    for (;;) {
        TFd connection(::accept4(fFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.Get() < 0) {
            // Retry at once after a signal or a connection that was aborted before it was taken.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        // Only this user's own starts may hand files over (the socket is owner-only already).
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.uid == ::getuid())
            return connection.Release();
    }
}

bool THandOffListener::InPlace() const {
    struct stat info {};
    return fFd >= 0 && ::lstat(fPath.c_str(), &info) == 0 && info.st_dev == fDevice && info.st_ino == fInode;
}
