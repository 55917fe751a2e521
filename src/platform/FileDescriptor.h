#pragma once
// A file descriptor closed with its scope, for the places that talk to the system directly
// (locks, sockets, folders opened to work below them).
#include <unistd.h>
#include <utility>

class TFd {
public:
    explicit TFd(int fd = -1) : fFd(fd) {}
    ~TFd() {
        if (fFd >= 0) ::close(fFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fFd; }
    int Release() { return std::exchange(fFd, -1); }

private:
    int fFd;
};
