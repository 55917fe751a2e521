// The hand-off between starts of the viewer, without Qt: the frames on the wire, which start becomes
// the window, and what a start makes of a window that answers, does not, or ends. The window is
// played here by a thread on the real listening socket.
#include "platform/HandOff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/TempFiles.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

using TState = THandOffFrameReader::TState;

// Feeds Bytes in pieces of Piece bytes; the state after the last.
TState FeedInPieces(THandOffFrameReader& reader, const std::string& bytes, size_t piece) {
    TState state = TState::Incomplete;
    for (size_t i = 0; i < bytes.size(); i += piece)
        state = reader.Feed(bytes.data() + i, std::min(piece, bytes.size() - i));
    return state;
}

// Reads one request from a connection of the listener, as the window does; "" when none came.
std::optional<std::string> ReadRequest(int fd) {
    THandOffFrameReader reader(HandOffRequestTag);
    char buffer[256];
    while (reader.State() == TState::Incomplete) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0) return std::nullopt;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        reader.Feed(buffer, size_t(n));
    }
    if (reader.State() != TState::Complete) return std::nullopt;
    return reader.Payload();
}

// The next connection to Listener; -1 when none comes within the test's patience.
int AcceptOne(const THandOffListener& listener) {
    pollfd p{listener.Fd(), POLLIN, 0};
    return ::poll(&p, 1, 20000) > 0 ? listener.Accept() : -1;
}

void Send(int fd, const std::string& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
}

class THandOffStartTest : public ::testing::Test {
protected:
    std::string Socket() const { return Dir.File("korvane-viewer-RUR0033"); }
    // Runs a start in a thread, as a second process would run it.
    std::future<TViewerStart> Start(const std::string& file, THandOffPatience patience = {}) {
        return std::async(std::launch::async,
                          [this, file, patience] { return HandOffOrBecomeWindow(file, Socket(), patience); });
    }

    TTempDir Dir;
};

} // namespace

TEST(HandOffFrames, ArriveInAnyPiecesAndStrangersAreRefused) {
    const std::string latin1Name = "/home/u/Pl\xE4ne/\xE9t\xE9.kdf"; // no valid UTF-8
    const std::string requests[] = {latin1Name, "", std::string("/a/\0b", 5),
                                    std::string(HandOffMaxPayload, 'x')};
    for (const std::string& name : requests) {
        const std::string bytes = EncodeHandOffRequest(name);
        for (const size_t piece : {size_t(1), size_t(3), bytes.size()}) {
            THandOffFrameReader reader(HandOffRequestTag);
            EXPECT_EQ(FeedInPieces(reader, bytes + "trailing bytes", piece), TState::Complete) << piece;
            EXPECT_EQ(reader.Payload(), name) << piece;
        }
    }
    for (const THandOffAnswer& answer :
         {THandOffAnswer{true, ""},
          THandOffAnswer{false, "The file \"" + latin1Name + "\" does not exist."}}) {
        THandOffFrameReader reader(HandOffAnswerTag);
        ASSERT_EQ(FeedInPieces(reader, EncodeHandOffAnswer(answer), 2), TState::Complete);
        EXPECT_EQ(DecodeHandOffAnswer(reader.Payload()), answer);
    }

    const struct {
        std::string Bytes;
        const char* Case;
    } strangers[] = {
        {"GET / HTTP/1.1\r\n", "another protocol"},
        {EncodeHandOffAnswer({true, ""}), "an answer where a request belongs"},
        {std::string("KVH1\xFF\xFF\xFF\x7F", 8), "a length beyond any file name"},
    };
    for (const auto& s : strangers) {
        THandOffFrameReader reader(HandOffRequestTag);
        EXPECT_EQ(FeedInPieces(reader, s.Bytes, 1), TState::Invalid) << s.Case;
    }
    EXPECT_EQ(DecodeHandOffAnswer(""), std::nullopt);
    EXPECT_EQ(DecodeHandOffAnswer("\x07why"), std::nullopt);
}

TEST_F(THandOffStartTest, TheFirstStartIsTheWindowAndALaterOneHandsOverItsNameByteForByte) {
    TViewerStart window = HandOffOrBecomeWindow("", Socket());
    ASSERT_EQ(window.Kind, TViewerStart::TKind::Window) << window.Error;
    ASSERT_TRUE(window.Lock && window.Lock->Locked());
    THandOffListener listener;
    std::string error;
    ASSERT_TRUE(listener.Listen(Socket(), &error)) << error;
    EXPECT_EQ(ModeOf(Socket()) & 0777, 0600u);

    // A relative name means the start's current folder, not the window's.
    const fs::path old = fs::current_path();
    fs::create_directories(Dir.Path() / "sub");
    fs::current_path(Dir.Path());
    std::future<TViewerStart> later = Start("sub/../sub/\xE9t\xE9.kdf");
    const int connection = AcceptOne(listener);
    ASSERT_GE(connection, 0);
    const std::optional<std::string> request = ReadRequest(connection);
    fs::current_path(old);
    EXPECT_EQ(request, Dir.File("sub/\xE9t\xE9.kdf"));
    Send(connection, EncodeHandOffAnswer({false, "not a drawing"}));
    const TViewerStart result = later.get();
    ::close(connection);
    EXPECT_EQ(result.Kind, TViewerStart::TKind::HandedOver) << result.Error;
    EXPECT_EQ(result.Answer, (THandOffAnswer{false, "not a drawing"}));

    // The window's socket goes with it.
    listener.Close();
    EXPECT_FALSE(fs::exists(Socket()));
}

TEST_F(THandOffStartTest, StartsAtTheSameMomentMakeOneWindow) {
    constexpr int startCount = 4;
    std::vector<std::future<TViewerStart>> starts;
    for (int i = 0; i < startCount; ++i)
        starts.push_back(Start("/plan" + std::to_string(i) + ".kdf"));
    // The first to come back is the window: the others wait for it to listen.
    std::optional<size_t> first;
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         !first && std::chrono::steady_clock::now() < deadline;)
        for (size_t i = 0; i < starts.size() && !first; ++i)
            if (starts[i].wait_for(10ms) == std::future_status::ready) first = i;
    ASSERT_TRUE(first.has_value());
    TViewerStart window = starts[*first].get();
    ASSERT_EQ(window.Kind, TViewerStart::TKind::Window) << window.Error;
    THandOffListener listener;
    ASSERT_TRUE(listener.Listen(Socket()));
    for (int i = 0; i < startCount - 1; ++i) {
        const int connection = AcceptOne(listener);
        ASSERT_GE(connection, 0);
        ASSERT_TRUE(ReadRequest(connection).has_value());
        Send(connection, EncodeHandOffAnswer({true, ""}));
        ::close(connection);
    }
    int handedOver = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (i == *first) continue;
        const TViewerStart start = starts[i].get();
        EXPECT_EQ(start.Kind, TViewerStart::TKind::HandedOver) << start.Error;
        handedOver += start.Kind == TViewerStart::TKind::HandedOver;
    }
    EXPECT_EQ(handedOver, startCount - 1);
}

// What a start makes of a window that is not there, not listening, not answering or ending.
TEST_F(THandOffStartTest, AWindowThatDoesNotAnswerIsNotWaitedForWithoutEnd) {
    const THandOffPatience shortPatience{300ms, 300ms};

    // A socket left by a viewer that died, and no lock held: this start is the window.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Socket();
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        TViewerStart start = HandOffOrBecomeWindow("/plan.kdf", Socket(), shortPatience);
        EXPECT_EQ(start.Kind, TViewerStart::TKind::Window) << start.Error;
        THandOffListener listener;
        EXPECT_TRUE(listener.Listen(Socket())) << "the stale socket is replaced";
    }
    // The lock is held and nobody listens, for longer than the start waits.
    {
        TFileLock held(LockFileFor(Socket()));
        ASSERT_TRUE(held.Locked());
        const TViewerStart start = HandOffOrBecomeWindow("/plan.kdf", Socket(), shortPatience);
        EXPECT_EQ(start.Kind, TViewerStart::TKind::Failed);
        EXPECT_THAT(start.Error, HasSubstr("Another viewer is starting"));
    }
    TFileLock held(LockFileFor(Socket()));
    THandOffListener listener;
    ASSERT_TRUE(listener.Listen(Socket()));
    // The window takes the file and says nothing in time.
    {
        std::future<TViewerStart> start = Start("/plan.kdf", shortPatience);
        const int connection = AcceptOne(listener);
        const TViewerStart result = start.get();
        ::close(connection);
        EXPECT_EQ(result.Kind, TViewerStart::TKind::Failed);
        EXPECT_THAT(result.Error, HasSubstr("did not answer within"));
    }
    // A listener that drops every connection unanswered is tried a few times, then given up.
    {
        std::atomic<bool> done = false;
        std::thread dropper([&] {
            while (!done) {
                pollfd p{listener.Fd(), POLLIN, 0};
                if (::poll(&p, 1, 20) > 0)
                    if (const int fd = listener.Accept(); fd >= 0) ::close(fd);
            }
        });
        const TViewerStart result = HandOffOrBecomeWindow("/plan.kdf", Socket(), shortPatience);
        done = true;
        dropper.join();
        EXPECT_EQ(result.Kind, TViewerStart::TKind::Failed);
        EXPECT_THAT(result.Error, HasSubstr("ended before it answered"));
    }
    // A garbled answer is no answer.
    {
        std::future<TViewerStart> start = Start("/plan.kdf", shortPatience);
        const int connection = AcceptOne(listener);
        ReadRequest(connection);
        Send(connection, std::string("KVA1\x01\x00\x00\x00\x09", 9));
        const TViewerStart result = start.get();
        ::close(connection);
        EXPECT_EQ(result.Kind, TViewerStart::TKind::Failed);
        EXPECT_THAT(result.Error, HasSubstr("cannot be read"));
    }
}

// A window that ends (closed by its user) while a start waits leaves the file to the next window,
// which may be that start itself.
TEST_F(THandOffStartTest, AWindowThatEndsBeforeItAnswersLeavesTheFileToTheNextWindow) {
    auto held = std::make_unique<TFileLock>(LockFileFor(Socket()));
    auto listener = std::make_unique<THandOffListener>();
    ASSERT_TRUE(listener->Listen(Socket()));
    std::future<TViewerStart> start = Start("/plan.kdf");
    const int connection = AcceptOne(*listener);
    ASSERT_GE(connection, 0);
    listener.reset();
    held.reset();
    ::close(connection);
    TViewerStart result = start.get();
    EXPECT_EQ(result.Kind, TViewerStart::TKind::Window) << result.Error;
    EXPECT_TRUE(result.Lock && result.Lock->Locked());
}

TEST(FileLock, OneHolderAtATimeAndANewFileUnderTheNameIsLockedAgain) {
    TTempDir dir;
    const std::string name = dir.File("x.lock");
    auto first = std::make_unique<TFileLock>(name);
    ASSERT_TRUE(first->Locked());
    EXPECT_EQ(ModeOf(name), 0600u);
    {
        const TFileLock second(name, 100ms);
        EXPECT_FALSE(second.Locked());
        EXPECT_TRUE(second.Busy());
        EXPECT_EQ(second.Error(), "");
    }
    // A waiting holder gets it when the first lets go.
    std::future<bool> waiter = std::async(std::launch::async, [&] { return TFileLock(name, 20s).Locked(); });
    first.reset();
    EXPECT_TRUE(waiter.get());

    // Removed by a cleaner: noticed, and the name is locked anew, which a newcomer then finds busy.
    TFileLock holder(name);
    ASSERT_TRUE(holder.StillInPlace());
    fs::remove(name);
    EXPECT_FALSE(holder.StillInPlace());
    EXPECT_TRUE(holder.Renew());
    EXPECT_TRUE(holder.StillInPlace());
    EXPECT_TRUE(TFileLock(name).Busy());

    // What is not a plain file is never locked, nor waited for.
    fs::create_directory(dir.File("folder.lock"));
    const TFileLock folder(dir.File("folder.lock"), 20s);
    EXPECT_FALSE(folder.Locked());
    EXPECT_FALSE(folder.Busy());
    EXPECT_THAT(folder.Error(), HasSubstr("folder.lock"));
}
