// The window's end of the hand-off: what later starts send is queued, each start gets the answer
// to its own request, and a start that went away, a stranger or a removed socket harm nothing.
#include "qt/SingleInstance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/TempFiles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class THandOffServerTest : public ::testing::Test {
protected:
    // Runs the event loop until Done holds; the deadline only keeps a broken build from hanging.
    static void ProcessUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A later start, in a thread as another process would run it.
    std::future<TViewerStart> Start(const std::string& file) {
        return std::async(std::launch::async, [this, file] { return HandOffOrBecomeWindow(file, Socket); });
    }
    // The start's outcome, with the window's loop running meanwhile.
    static TViewerStart Outcome(std::future<TViewerStart>& start) {
        ProcessUntil([&] { return start.wait_for(0s) == std::future_status::ready; });
        return start.get();
    }
    // Waits for the next request the server queues.
    static THandOffServer::TRequest NextRequest(THandOffServer& server) {
        std::optional<THandOffServer::TRequest> request;
        ProcessUntil([&] { return (request = server.TakeRequest()).has_value(); });
        EXPECT_TRUE(request.has_value());
        return request.value_or(THandOffServer::TRequest{});
    }
    // A raw connection that sends Bytes and leaves.
    void SendAndLeave(const std::string& bytes) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(Socket.begin(), Socket.end(), address.sun_path);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        ::close(fd);
    }

    int Argc = 1;
    char Name[16] = "test_qt";
    char* Argv[2] = {Name, nullptr};
    QCoreApplication App{Argc, Argv};
    TTempDir Dir;
    std::string Socket = Dir.File("korvane-viewer-RUR0033");
};

} // namespace

TEST_F(THandOffServerTest, EachStartGetsTheAnswerToItsOwnRequest) {
    THandOffServer server(Socket);
    QString error;
    ASSERT_TRUE(server.Listen(&error)) << error.toStdString();
    // A second window cannot take the name while this one holds the lock.
    THandOffServer second(Socket);
    EXPECT_FALSE(second.Listen(&error));
    EXPECT_EQ(error.toStdString(), "Another viewer is already running.");

    std::future<TViewerStart> first = Start("/drawings/pl\xE4n.kdf");
    const THandOffServer::TRequest firstRequest = NextRequest(server);
    std::future<TViewerStart> later = Start("/drawings/other.kdf");
    const THandOffServer::TRequest laterRequest = NextRequest(server);
    EXPECT_EQ(firstRequest.FileName, "/drawings/pl\xE4n.kdf");
    EXPECT_EQ(laterRequest.FileName, "/drawings/other.kdf");
    // Answered in another order than asked: each answer still finds its own start.
    server.Answer(laterRequest.Id, {true, ""});
    server.Answer(firstRequest.Id, {false, "The file does not exist."});
    const TViewerStart firstOutcome = Outcome(first), laterOutcome = Outcome(later);
    EXPECT_EQ(firstOutcome.Kind, TViewerStart::TKind::HandedOver) << firstOutcome.Error;
    EXPECT_EQ(firstOutcome.Answer, (THandOffAnswer{false, "The file does not exist."}));
    EXPECT_EQ(laterOutcome.Answer, (THandOffAnswer{true, ""}));
}

TEST_F(THandOffServerTest, AStartThatLeftOrAStrangerHarmsNothing) {
    THandOffServer server(Socket);
    ASSERT_TRUE(server.Listen());
    // A request whose start is gone before the window answers: the answer finds nothing.
    SendAndLeave(EncodeHandOffRequest("/gone.kdf"));
    const THandOffServer::TRequest gone = NextRequest(server);
    EXPECT_EQ(gone.FileName, "/gone.kdf");
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    server.Answer(gone.Id, {true, ""});
    server.Answer(gone.Id + 1000, {true, ""});
    // Bytes that are no request are dropped with their connection.
    SendAndLeave("GET / HTTP/1.1\r\n\r\n");
    SendAndLeave(EncodeHandOffRequest(std::string(HandOffMaxPayload + 1, 'x')));
    std::future<TViewerStart> start = Start("/next.kdf");
    const THandOffServer::TRequest next = NextRequest(server);
    EXPECT_EQ(next.FileName, "/next.kdf");
    EXPECT_FALSE(server.TakeRequest().has_value()) << "nothing was queued for the strangers";
    server.Answer(next.Id, {true, ""});
    EXPECT_EQ(Outcome(start).Kind, TViewerStart::TKind::HandedOver);
}

// A cleaner of the temporary folder, or a user, removes the socket: the window notices and listens
// again, so the next start still hands over instead of opening a window of its own.
TEST_F(THandOffServerTest, ARemovedSocketIsListenedOnAgain) {
    THandOffServer server(Socket);
    ASSERT_TRUE(server.Listen());
    ASSERT_TRUE(fs::remove(Socket));
    std::future<TViewerStart> start = Start("/plan.kdf");
    const THandOffServer::TRequest request = NextRequest(server);
    EXPECT_EQ(request.FileName, "/plan.kdf");
    server.Answer(request.Id, {true, ""});
    const TViewerStart outcome = Outcome(start);
    EXPECT_EQ(outcome.Kind, TViewerStart::TKind::HandedOver) << outcome.Error;
    EXPECT_TRUE(fs::is_socket(Socket));
}

// A window that ends while starts wait for it tells them so, rather than leaving them to become
// windows while the session ends.
TEST_F(THandOffServerTest, AWindowThatEndsAnswersTheStartsThatWait) {
    auto server = std::make_unique<THandOffServer>(Socket);
    ASSERT_TRUE(server->Listen());
    std::future<TViewerStart> start = Start("/plan.kdf");
    NextRequest(*server);
    server.reset();
    const TViewerStart outcome = Outcome(start);
    EXPECT_EQ(outcome.Kind, TViewerStart::TKind::HandedOver) << outcome.Error;
    EXPECT_EQ(outcome.Answer, (THandOffAnswer{false, "The viewer ended before it opened the file."}));
    EXPECT_FALSE(fs::exists(Socket)) << "the socket goes with the window";
}

TEST(HandOffSocket, OutsideARuntimeFolderTheNameCarriesTheUserId) {
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_THAT(HandOffSocketPath(),
                ::testing::EndsWith("korvane-viewer-RUR0033-" + std::to_string(::getuid())));
    if (wasSet) qputenv("XDG_RUNTIME_DIR", saved);
}
