#pragma once
// Real servers on 127.0.0.1 for the tests of the online library: a test CA and certificates made
// with openssl, a Python HTTPS server that logs every request, and tinyproxy with Basic
// authentication. Each server is a child process stopped by its PID when its object goes.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/TempFiles.h"

extern char** environ;

namespace testservers {

// A port nobody listens on as far as the kernel knew a moment ago. Only for a server that cannot
// take a port of its own (tinyproxy): another process may bind it first, so the caller checks
// that the server it starts really listens there and tries again if not.
inline int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The TCP port process Pid listens on, from the kernel's own tables (its sockets in /proc/PID/fd
// matched against /proc/net/tcp); 0 while it listens on none. A port that answers a connection
// may belong to another process, so this is how a test knows its own server is up.
inline int ListeningPort(pid_t pid) {
    std::set<std::string> inodes;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
    }
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line); // the column names
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
            inode;
        const std::size_t colon = local.find(':');
        if (state == "0A" && colon != std::string::npos && inodes.count(inode))
            return std::stoi(local.substr(colon + 1), nullptr, 16);
    }
    return 0;
}

inline void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A child process, killed and reaped with the object. Port is where it listens once it is up
// (WantedPort, or any when that is 0); Failed() when it ended or never listened there.
class TChild {
public:
    TChild(const std::vector<std::string>& argv, int wantedPort = 0) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (::posix_spawnp(&fPid, args[0], nullptr, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("cannot start " + argv[0]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const int port = ListeningPort(fPid);
            if (port != 0 && (wantedPort == 0 || port == wantedPort)) {
                Port = port;
                return;
            }
            int status = 0;
            if (::waitpid(fPid, &status, WNOHANG) == fPid) {
                fPid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TChild() {
        if (fPid <= 0) return;
        ::kill(fPid, SIGKILL);
        int status = 0;
        ::waitpid(fPid, &status, 0);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    bool Failed() const { return Port == 0; }
    int Port = 0;

private:
    pid_t fPid = -1;
};

// A test CA with a server certificate for 127.0.0.1 and localhost, and an unrelated CA with its own.
struct TCertificates {
    TTempDir Dir;
    std::string Ca, Cert, Key, OtherCert, OtherKey;
    TCertificates() {
        const std::string d = Dir.Path().string();
        const auto make = [&](const std::string& name, std::string& cert, std::string& key) {
            const std::string ca = d + "/" + name + "-ca";
            Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + name + "-test-ca -keyout " +
                ca + ".key -out " + ca + ".pem 2>/dev/null");
            Run("printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > " + d + "/san.ext");
            key = d + "/" + name + "-server.key";
            cert = d + "/" + name + "-server.pem";
            Run("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + key + " -out " + d +
                "/server.csr 2>/dev/null");
            Run("openssl x509 -req -in " + d + "/server.csr -CA " + ca + ".pem -CAkey " + ca +
                ".key -CAcreateserial -days 2 -extfile " + d + "/san.ext -out " + cert + " 2>/dev/null");
            return ca + ".pem";
        };
        Ca = make("test", Cert, Key);
        make("other", OtherCert, OtherKey);
    }
};

// The Python HTTPS server (see servers/https_server.py) on a port the kernel gives it; Log() is
// what it received.
class THttpsServer {
public:
    THttpsServer(const std::string& cert, const std::string& key, bool silent = false)
        : fLog(fDir.File("requests.log")) {
        std::ofstream(fLog).flush();
        fChild = std::make_unique<TChild>(std::vector<std::string>{
            "python3", KORVANE_TEST_SERVERS "/https_server.py", "0", silent ? "-" : cert, silent ? "-" : key,
            fLog, silent ? "silent" : "https://localhost:{port}/"});
        if (fChild->Failed()) throw std::runtime_error("the HTTPS test server does not listen");
        Port = fChild->Port;
    }
    std::string URL() const { return "https://127.0.0.1:" + std::to_string(Port) + "/"; }
    std::string Log() const {
        std::ifstream in(fLog);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Port = 0;

private:
    TTempDir fDir;
    std::string fLog;
    std::unique_ptr<TChild> fChild;
};

// tinyproxy on 127.0.0.1 with Basic authentication User:Password. It cannot be given port 0, so
// it gets a free one and a new one when another process took that first.
class TTinyProxy {
public:
    TTinyProxy(const std::string& user, const std::string& password) {
        for (int attempt = 0; attempt < 5 && Port == 0; ++attempt) {
            const int port = FreePort();
            const std::string conf = fDir.File("tinyproxy.conf");
            std::ofstream(conf) << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                                << "LogLevel Critical\nLogFile \"" << fDir.File("tinyproxy.log") << "\"\n"
                                << "BasicAuth " << user << " " << password << "\n"
                                << (::geteuid() == 0 ? "User root\nGroup root\n" : "");
            fChild = std::make_unique<TChild>(std::vector<std::string>{"tinyproxy", "-d", "-c", conf}, port);
            if (!fChild->Failed()) Port = port;
        }
        if (Port == 0) throw std::runtime_error("tinyproxy does not listen");
    }
    int Port = 0;

private:
    TTempDir fDir;
    std::unique_ptr<TChild> fChild;
};

} // namespace testservers
