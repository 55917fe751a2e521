#pragma once
// The window's end of the hand-off (platform/HandOff.h): it takes the files later starts of the
// viewer hand over and sends each start the window's answer. A socket's handlers only read and
// queue: the window takes the requests and opens them from its main loop, and answers when the
// open has ended. Connections are known by an id, so that an answer for a start that went away
// meanwhile finds nothing rather than a deleted socket.
#include "platform/HandOff.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QLocalSocket;
class QSocketNotifier;

class THandOffServer : public QObject {
    Q_OBJECT
public:
    explicit THandOffServer(std::string socketPath = HandOffSocketPath(), QObject* parent = nullptr);
    ~THandOffServer() override;

    // Starts listening, holding Lock (the instance lock this start took); without one the server
    // takes it itself and refuses when another viewer holds it. False with ErrorText on failure.
    bool Listen(QString* errorText = nullptr, std::unique_ptr<TFileLock> lock = {});
    const std::string& SocketPath() const { return fSocketPath; }

    struct TRequest {
        quint64 Id = 0;
        std::string FileName; // bytes as the start had them, "" for a start without a file
    };
    // The oldest request not taken yet.
    std::optional<TRequest> TakeRequest();
    // Sends Answer to the start that made request Id, when it still waits; then the connection ends.
    void Answer(quint64 id, const THandOffAnswer& answer);

    // How often the window looks whether its socket and lock file are still in place.
    static constexpr int CheckIntervalMs = 1000;

signals:
    // A request was queued; take it with TakeRequest.
    void RequestArrived();

private:
    struct TConnection {
        QPointer<QLocalSocket> Socket;
        THandOffFrameReader Reader{HandOffRequestTag};
        bool Answered = false;
    };
    bool StartListening(QString* errorText);
    void AcceptConnections();
    void ReadFrom(quint64 id);
    void Forget(quint64 id);
    // A cleaner of the temporary folder, or a user, removed the socket: listen again under the name.
    void CheckInPlace();

    std::string fSocketPath;
    std::unique_ptr<TFileLock> fLock;
    THandOffListener fListener;
    std::unique_ptr<QSocketNotifier> fNotifier;
    QTimer fCheckTimer;
    quint64 fNextId = 1;
    std::map<quint64, TConnection> fConnections;
    std::deque<TRequest> fRequests;
    bool fWarnedNotInPlace = false;
};
