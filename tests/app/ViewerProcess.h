#pragma once
// The real program started in a private home: every folder it may write to is below one temporary
// folder, on the offscreen platform, away from any display or other viewer. For tests that need
// the process itself: its exit status, signals, what it leaves on disk.
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

inline constexpr auto Patience = std::chrono::seconds(30);

inline bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::string SignalName(int signalNumber) {
    const char* name = sigabbrev_np(signalNumber);
    return name != nullptr ? std::string("SIG") + name : std::to_string(signalNumber);
}

inline std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "ended by " + SignalName(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// One run of the program in a private home: every folder it may write to is below Home, and the
// variables that would let it reach a display or another viewer are dropped.
class TViewer {
public:
    TViewer() {
        for (const char* var :
             {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            std::filesystem::create_directories(fHome.File(var));
            std::filesystem::permissions(fHome.File(var), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
            fEnvironment.push_back(std::string(var) + "=" + fHome.File(var));
        }
        fEnvironment.push_back("QT_QPA_PLATFORM=offscreen");
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string setting = *entry;
            const std::string name = setting.substr(0, setting.find('='));
            static const char* const dropped[] = {"HOME",           "TMPDIR",          "XDG_CONFIG_HOME",
                                                  "XDG_CACHE_HOME", "XDG_DATA_HOME",   "XDG_RUNTIME_DIR",
                                                  "DISPLAY",        "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                                  "QT_SCALE_FACTOR"};
            if (std::find(std::begin(dropped), std::end(dropped), name) == std::end(dropped))
                fEnvironment.push_back(setting);
        }
        // A user who has chosen English already: the first start would ask for a language.
        UseLanguage("");
    }
    ~TViewer() {
        if (fPid > 0) fOthers.push_back(fPid);
        for (const pid_t pid : fOthers) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    TViewer(const TViewer&) = delete;
    TViewer& operator=(const TViewer&) = delete;

    std::filesystem::path Folder(const char* var) const { return fHome.Path() / var; }
    // The language stored in the program's settings file ("" for English).
    void UseLanguage(const std::string& code) const {
        const std::filesystem::path ini = Folder("XDG_CONFIG_HOME") / "QUAV" / "KorvaneViewer" / "Ini";
        std::filesystem::create_directories(ini);
        std::ofstream(ini / "korvane-viewer.ini") << "[Main]\nLanguage=" << code << "\n";
    }
    std::string Write(const std::string& name, const std::string& content) const {
        return fHome.Write(name, content);
    }

    // A ZIP package holding a drawing, written with Python's zipfile.
    std::string MakePackage(const std::string& name, const std::string& member,
                            const std::string& source) const {
        const std::string package = fHome.File(name);
        const std::string script = "import zipfile\nz = zipfile.ZipFile(r'" + package +
                                   "', 'w', zipfile.ZIP_DEFLATED)\nz.write(r'" + source + "', '" + member +
                                   "')\nz.close()\n";
        const std::string scriptFile = fHome.Write("make.py", script);
        EXPECT_EQ(std::system(("python3 '" + scriptFile + "'").c_str()), 0);
        return package;
    }

    // Sets a variable of the program's environment.
    void SetEnvironment(const std::string& name, const std::string& value) {
        std::erase_if(fEnvironment, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        fEnvironment.push_back(name + "=" + value);
    }
    // Starts the program under prlimit with at most Bytes of address space.
    void LimitAddressSpace(size_t bytes) {
        fPrefix = {"/usr/bin/prlimit", "--as=" + std::to_string(bytes), "--"};
    }

    // Runs the program to its end; its standard output and error go to Out and Err. The wait
    // status, or -1 when it did not end within the patience (it is killed then).
    int Run(const std::vector<std::string>& arguments, std::string* out = nullptr,
            std::string* err = nullptr) {
        const std::string outFile = fHome.Write("stdout.txt", ""), errFile = fHome.Write("stderr.txt", "");
        const int outFd = ::open(outFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const int errFd = ::open(errFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        Start(arguments, outFd, errFd);
        ::close(outFd);
        ::close(errFd);
        int status = 0;
        if (!Wait(status)) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
            fPid = -1;
            status = -1;
        }
        if (out) *out = ReadWholeFile(outFile);
        if (err) *err = ReadWholeFile(errFile);
        return status;
    }

    // Hands the running program over to the caller, who ends it and waits for it, so that
    // another can be started in the same folders.
    pid_t TakePid() { return std::exchange(fPid, -1); }
    pid_t Pid() const { return fPid; }
    // Unpack folders in the temporary folder, by their paths.
    std::vector<std::string> UnpackFolders() const {
        std::vector<std::string> folders;
        for (const std::string& name : TempEntries())
            if (name.rfind("Unpack_", 0) == 0 || name.rfind("~KDX~", 0) == 0)
                folders.push_back((Folder("TMPDIR") / name).string());
        std::sort(folders.begin(), folders.end());
        return folders;
    }

    // Starts the program with Arguments; StdoutFd, when given, becomes its standard output. The
    // termination signals and SIGPIPE start out with their default handling and unblocked,
    // whatever this test program was given: a shell ignores SIGINT for programs it starts in the
    // background.
    void Start(const std::vector<std::string>& arguments, int stdoutFd = -1, int stderrFd = -1) {
        fPid = Spawn(arguments, stdoutFd, stderrFd);
    }

    // Another start of the program in the same home, beside the one Start made; it is killed with
    // this object should the test leave it running.
    pid_t StartAnother(const std::vector<std::string>& arguments, int stderrFd = -1) {
        const pid_t pid = Spawn(arguments, -1, stderrFd);
        if (pid > 0) fOthers.push_back(pid);
        return pid;
    }
    // Whether the start Pid has ended, with its wait status; false while it runs.
    bool Ended(pid_t pid, int& status) {
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        std::erase(fOthers, pid);
        return true;
    }

    // A start that hands Arguments to the window and ends: its wait status (after the patience,
    // -1), and what it said on stderr.
    int HandOver(const std::vector<std::string>& arguments, std::string& said) {
        const std::string errFile = Write("handover-stderr.txt", "");
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        const pid_t pid = StartAnother(arguments, fd);
        ::close(fd);
        int status = -1;
        if (!WaitUntil([&] { return Ended(pid, status); })) ADD_FAILURE() << "the start did not end";
        said = ReadWholeFile(errFile);
        return status;
    }
    // Whether the window listens for later starts (its socket is in the runtime folder).
    std::filesystem::path Socket() const { return Folder("XDG_RUNTIME_DIR") / "korvane-viewer-RUR0033"; }
    bool Listens() const { return std::filesystem::is_socket(Socket()); }
    bool Running() {
        int status = 0;
        return fPid > 0 && ::waitpid(fPid, &status, WNOHANG) == 0;
    }

private:
    pid_t Spawn(const std::vector<std::string>& arguments, int stdoutFd, int stderrFd) {
        std::vector<std::string> argv = fPrefix;
        argv.push_back(KORVANE_VIEWER);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers, envPointers;
        for (std::string& a : argv)
            argvPointers.push_back(a.data());
        argvPointers.push_back(nullptr);
        for (std::string& e : fEnvironment)
            envPointers.push_back(e.data());
        envPointers.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            sigaddset(&defaults, s);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
        pid_t pid = -1;
        const int error = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, argvPointers.data(),
                                        envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        EXPECT_EQ(error, 0) << std::strerror(error);
        return error == 0 ? pid : -1;
    }

public:
    // Names in the temporary folder, of unpack folders and of anything else.
    std::vector<std::string> TempEntries() const {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(Folder("TMPDIR")))
            names.push_back(entry.path().filename().string());
        return names;
    }
    bool HasUnpackFolder() const {
        for (const std::string& name : TempEntries())
            if (name.rfind("Unpack_", 0) == 0 || name.rfind("~KDX~", 0) == 0) return true;
        return false;
    }

    // Waits for the program to end by itself; false when it does not within the patience.
    bool Wait(int& status) {
        const bool ended = WaitUntil([&] { return ::waitpid(fPid, &status, WNOHANG) == fPid; });
        if (ended) fPid = -1;
        return ended;
    }

    // Sends the signal and returns the wait status; a program that does not end within the
    // patience is killed, and the test fails.
    int EndWith(int signalNumber) {
        EXPECT_EQ(::kill(fPid, signalNumber), 0);
        int status = 0;
        const bool ended = WaitUntil([&] { return ::waitpid(fPid, &status, WNOHANG) == fPid; });
        if (!ended) {
            ADD_FAILURE() << "the program did not end after " << SignalName(signalNumber);
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, &status, 0);
        }
        fPid = -1;
        return status;
    }

private:
    TTempDir fHome;
    std::vector<std::string> fEnvironment;
    std::vector<std::string> fPrefix;
    pid_t fPid = -1;
    std::vector<pid_t> fOthers;
};
