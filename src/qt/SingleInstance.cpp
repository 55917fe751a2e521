/*
 * Runs the hand-off side of a single viewer. It holds a lock file beside a local socket, accepts
 * connections from later starts, reads one framed request from each, queues it for the window and
 * writes back one answer. Listen takes the lock, starts a periodic check and listens. The notifier
 * then drives AcceptConnections, and ReadFrom feeds each connection's reader and signals
 * RequestArrived once a request is complete. The window calls TakeRequest and then Answer with
 * that request's id. Connections stay in fConnections under that id until they disconnect or the
 * server ends.
 */
#include "qt/SingleInstance.h"

#include "base/Translate.h"
#include "qt/QtTranslate.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

THandOffServer::THandOffServer(std::string socketPath, QObject* parent)
    : QObject(parent), fSocketPath(std::move(socketPath)) {
    // Every CheckIntervalMs, CheckInPlace looks at whether the lock and the socket name still
    // belong to this server.
    fCheckTimer.setInterval(CheckIntervalMs);
    connect(&fCheckTimer, &QTimer::timeout, this, &THandOffServer::CheckInPlace);
}

THandOffServer::~THandOffServer() {
    fCheckTimer.stop();
    // The notifier goes first, so no accept runs while the connections are torn down.
    fNotifier.reset();
    // A start still waiting hears that this window ends, rather than trying to become the window
    // while the session ends.
    const THandOffAnswer ended{false, _("The viewer ended before it opened the file.")};
    for (auto& [Id, Connection] : fConnections) {
        QLocalSocket* socket = Connection.Socket;
        if (!socket) continue;
        // Cut off from this object first, so the socket's disconnected signal cannot call Forget
        // and erase entries while the loop walks the map.
        socket->disconnect(this);
        if (!Connection.Answered && socket->state() == QLocalSocket::ConnectedState) {
            const std::string bytes = EncodeHandOffAnswer(ended);
            socket->write(bytes.data(), qint64(bytes.size()));
        }
        socket->flush();
        delete socket;
    }
    fConnections.clear();
    fListener.Close();
}

bool THandOffServer::Listen(QString* errorText, std::unique_ptr<TFileLock> lock) {
    // A lock handed in is taken as already held. Otherwise one is taken here, and Busy means
    // another viewer holds it.
    if (!lock) {
        lock = std::make_unique<TFileLock>(LockFileFor(fSocketPath));
        if (!lock->Locked()) {
            if (errorText)
                *errorText = lock->Busy() ? qtr("Another viewer is already running.")
                                          : QString::fromStdString(lock->Error());
            return false;
        }
    }
    fLock = std::move(lock);
    // Also when listening fails now (a file in the way): the name is looked at again every second.
    fCheckTimer.start();
    return StartListening(errorText);
}

bool THandOffServer::StartListening(QString* errorText) {
    // The old notifier is dropped first, since listening again may change the descriptor it
    // watches.
    fNotifier.reset();
    std::string error;
    if (!fListener.Listen(fSocketPath, &error)) {
        if (errorText) *errorText = QString::fromStdString(error);
        return false;
    }
    fNotifier = std::make_unique<QSocketNotifier>(fListener.Fd(), QSocketNotifier::Read);
    connect(fNotifier.get(), &QSocketNotifier::activated, this, &THandOffServer::AcceptConnections);
    return true;
}

void THandOffServer::CheckInPlace() {
    if (!fLock) return;
    // A new lock file that another start took first: that start is the window now, and this one
    // must not take the socket's name from it.
    if (!fLock->StillInPlace() && !fLock->Renew()) return;
    if (fListener.InPlace()) return;
    QString error;
    if (StartListening(&error)) {
        fWarnedNotInPlace = false;
    } else if (!fWarnedNotInPlace) {
        std::fprintf(stderr, "korvane-viewer: %s\n", error.toLocal8Bit().constData());
        fWarnedNotInPlace = true;
    }
}

void THandOffServer::AcceptConnections() {
    // Accepts until Accept gives a negative value, so several waiting starts are taken on one
    // notification.
    for (int fd; (fd = fListener.Accept()) >= 0;) {
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        // Ids only grow and are never reused, so a late signal or Answer for a forgotten id finds
        // nothing.
        const quint64 id = fNextId++;
        fConnections[id].Socket = socket;
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { ReadFrom(id); });
        connect(socket, &QLocalSocket::disconnected, this, [this, id] { Forget(id); });
        // Read at once, because bytes may have arrived before readyRead was connected.
        ReadFrom(id);
    }
}

void THandOffServer::ReadFrom(quint64 id) {
    const auto it = fConnections.find(id);
    if (it == fConnections.end() || !it->second.Socket) return;
    TConnection& connection = it->second;
    const QByteArray data = connection.Socket->readAll();
    // One request per connection; anything after it is no concern of ours.
    if (connection.Reader.State() != THandOffFrameReader::TState::Incomplete) return;
    switch (connection.Reader.Feed(data.constData(), size_t(data.size()))) {
    case THandOffFrameReader::TState::Complete:
        fRequests.push_back({id, connection.Reader.Payload()});
        emit RequestArrived();
        break;
    case THandOffFrameReader::TState::Invalid: {
        // Not a start of the viewer.
        const QPointer<QLocalSocket> socket = connection.Socket;
        Forget(id);
        if (socket) socket->abort();
        break;
    }
    case THandOffFrameReader::TState::Incomplete:
        break;
    }
}

void THandOffServer::Forget(quint64 id) {
    const auto it = fConnections.find(id);
    if (it == fConnections.end()) return;
    if (QLocalSocket* socket = it->second.Socket) {
        socket->disconnect(this);
        // deleteLater, because Forget also runs from the socket's own disconnected signal.
        socket->deleteLater();
    }
    fConnections.erase(it);
}

// Requests come out in arrival order; the connection behind an id may be gone by then, and Answer
// then does nothing.
std::optional<THandOffServer::TRequest> THandOffServer::TakeRequest() {
    if (fRequests.empty()) return std::nullopt;
    TRequest request = std::move(fRequests.front());
    fRequests.pop_front();
    return request;
}

void THandOffServer::Answer(quint64 id, const THandOffAnswer& answer) {
    const auto it = fConnections.find(id);
    // Only the first answer to a connection is written; later ones, and answers to unknown ids,
    // are ignored.
    if (it == fConnections.end() || !it->second.Socket || it->second.Answered) return;
    it->second.Answered = true;
    QLocalSocket* socket = it->second.Socket;
    const std::string bytes = EncodeHandOffAnswer(answer);
    socket->write(bytes.data(), qint64(bytes.size()));
    // Ends the connection once the answer is written; its end then forgets it.
    socket->disconnectFromServer();
}
