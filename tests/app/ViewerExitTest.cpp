// The real program ended by SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the end of the session), on
// the offscreen platform and in folders of its own. The window ends as File > Exit ends it; a
// command-line job ends by the signal. Either way no unpack folder stays behind.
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
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr auto Patience = std::chrono::seconds(30);

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string SignalName(int signalNumber) {
    const char* name = sigabbrev_np(signalNumber);
    return name != nullptr ? std::string("SIG") + name : std::to_string(signalNumber);
}

std::string DescribeStatus(int status) {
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
            fs::create_directories(fHome.File(var));
            fs::permissions(fHome.File(var), fs::perms::owner_all, fs::perm_options::replace);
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

    fs::path Folder(const char* var) const { return fHome.Path() / var; }
    // The language stored in the program's settings file ("" for English).
    void UseLanguage(const std::string& code) const {
        const fs::path ini = Folder("XDG_CONFIG_HOME") / "QUAV" / "KorvaneViewer" / "Ini";
        fs::create_directories(ini);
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

    // Starts the program with Arguments; StdoutFd, when given, becomes its standard output. The
    // three signals start out with their default handling and unblocked, whatever this test
    // program was given: a shell ignores SIGINT for programs it starts in the background.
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
    fs::path Socket() const { return Folder("XDG_RUNTIME_DIR") / "korvane-viewer-RUR0033"; }
    bool Listens() const { return fs::is_socket(Socket()); }
    bool Running() {
        int status = 0;
        return fPid > 0 && ::waitpid(fPid, &status, WNOHANG) == 0;
    }

private:
    pid_t Spawn(const std::vector<std::string>& arguments, int stdoutFd, int stderrFd) {
        std::vector<std::string> argv{KORVANE_VIEWER};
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
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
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
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder("TMPDIR")))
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
    pid_t fPid = -1;
    std::vector<pid_t> fOthers;
};

TEST(ViewerExit, ASignalClosesTheWindowAsExitDoesAndItsUnpackFolderGoes) {
    const struct {
        int Signal;
        const char* Package;
        const char* Member;
        const char* Drawing; // the member's content: a sample, or "" for text that is no drawing
        const char* Case;
    } cases[] = {
        {SIGTERM, "pack.zip", "plan.kdf", KORVANE_SAMPLES "/pump-unit.kdf", "a ZIP package"},
        {SIGINT, "pack.zip", "plan.kdf", KORVANE_SAMPLES "/pump-unit.kdf", "a ZIP package"},
        {SIGHUP, "pack.zip", "plan.kdf", KORVANE_SAMPLES "/pump-unit.kdf", "a ZIP package"},
        // The window tells in an error box that the drawing cannot be read, and waits there.
        {SIGTERM, "plan.kdx", "A.kdf", "", "a packed archive whose drawing cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SignalName(c.Signal) + ", " + c.Case);
        TViewer viewer;
        const std::string drawing =
            *c.Drawing != '\0' ? std::string(c.Drawing) : viewer.Write("junk.kdf", "no drawing\n");
        viewer.Start({viewer.MakePackage(c.Package, c.Member, drawing)});
        ASSERT_TRUE(WaitUntil([&] { return viewer.HasUnpackFolder(); })) << "no unpack folder appeared";

        const int status = viewer.EndWith(c.Signal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
        EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
        // The window's first start makes the default datasheet folder.
        EXPECT_TRUE(fs::is_directory(viewer.Folder("XDG_CACHE_HOME") / "QUAV/KorvaneViewer/Data Sheets"));
    }
}

TEST(ViewerExit, ASignalEndsABlockedJobAndItsUnpackFolderGoes) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(SignalName(signalNumber));
        TViewer viewer;
        const std::string package =
            viewer.MakePackage("pack.zip", "plan.kdf", KORVANE_SAMPLES "/hydraulic-circuit.kdf");
        // Nobody reads the output: with the smallest pipe the job blocks in its first writes, with
        // its unpack folder in place and no event loop to notice anything.
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
        viewer.Start({"--dump", package}, pipeFds[1]);
        ::close(pipeFds[1]);
        ASSERT_TRUE(WaitUntil([&] { return viewer.HasUnpackFolder(); })) << "no unpack folder appeared";

        const int status = viewer.EndWith(signalNumber);
        ::close(pipeFds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << DescribeStatus(status);
        EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
    }
}

// The window is up and takes files from later starts.
void StartWindow(TViewer& viewer, const std::vector<std::string>& arguments) {
    viewer.Start(arguments);
    ASSERT_TRUE(WaitUntil([&] { return viewer.Listens(); })) << "the window does not listen";
}

// A start that hands its file over ends as the window's open went: 0 shown, 1 with the window's
// reason, whether the window could not find, read or take the file. File names are bytes: a
// Latin-1 name from an old archive opens like any other.
TEST(ViewerHandOff, AStartEndsAsTheWindowsOpenWent) {
    TViewer viewer;
    StartWindow(viewer, {KORVANE_SAMPLES "/pump-unit.kdf"});
    const std::string drawing = ReadWholeFile(KORVANE_SAMPLES "/hydraulic-circuit.kdf");
    const struct {
        std::vector<std::string> Arguments;
        int Status;
        std::string Says; // on stderr; "" for nothing at all
    } cases[] = {
        {{viewer.Write("good.kdf", drawing)}, 0, ""},
        {{}, 0, ""},
        {{viewer.Write("Pl\xE4ne/\xE9tage.kdf", drawing)}, 0, ""},
        {{viewer.Write("empty.kdf", "")}, 1, "is not a drawing file"},
        {{viewer.Write("letter.kdf", "Dear reader,\nthis is a letter.\n")}, 1, "is not a drawing file"},
        {{viewer.Write("notes.txt", "some text\n")}, 1, "is not a file type the viewer opens"},
        {{viewer.Write("broken.zip", "PK\x03\x04 cut short")}, 1, "broken.zip"},
        {{(viewer.Folder("HOME") / "missing.kdf").string()}, 1, "does not exist"},
        {{(viewer.Folder("HOME") / "\xE9t\xE9.kdf").string()},
         1,
         "The file \"" + (viewer.Folder("HOME") / "\xE9t\xE9.kdf").string() + "\" does not exist."},
    };
    for (const auto& c : cases) {
        const std::string what = c.Arguments.empty() ? "no file" : c.Arguments.front();
        std::string said;
        const int status = viewer.HandOver(c.Arguments, said);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.Status)
            << what << ": " << DescribeStatus(status);
        if (c.Says.empty())
            EXPECT_EQ(said, "") << what;
        else
            EXPECT_NE(said.find("korvane-viewer: "), std::string::npos) << what << ": " << said;
        EXPECT_NE(said.find(c.Says), std::string::npos) << what << ": " << said;
    }
    // The window went through it all and ends as ever.
    const int status = viewer.EndWith(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
}

// Starts at the same moment: one becomes the window, the others hand their files to it.
TEST(ViewerHandOff, StartsAtTheSameMomentMakeOneWindow) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TViewer viewer;
        std::vector<pid_t> starts;
        for (const char* sample : {"/pump-unit.kdf", "/hydraulic-circuit.kdf", "/multi-sheet.kdf"})
            starts.push_back(viewer.StartAnother({std::string(KORVANE_SAMPLES) + sample}));
        std::vector<int> statuses;
        // All but the window end by themselves.
        EXPECT_TRUE(WaitUntil([&] {
            for (auto it = starts.begin(); it != starts.end();) {
                int status = 0;
                if (viewer.Ended(*it, status)) {
                    statuses.push_back(status);
                    it = starts.erase(it);
                } else {
                    ++it;
                }
            }
            return starts.size() <= 1 && viewer.Listens();
        }));
        ASSERT_EQ(starts.size(), 1u) << "windows running";
        for (const int status : statuses)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
        ::kill(starts.front(), SIGTERM);
        int status = 0;
        EXPECT_TRUE(WaitUntil([&] { return viewer.Ended(starts.front(), status); }));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
    }
}

// A cleaner of the temporary folder (or a user) removes the window's socket: the window listens
// again, and the next start still hands its file over rather than opening a window of its own.
TEST(ViewerHandOff, AfterItsSocketWasRemovedTheWindowStillTakesFiles) {
    TViewer viewer;
    StartWindow(viewer, {KORVANE_SAMPLES "/pump-unit.kdf"});
    ASSERT_TRUE(fs::remove(viewer.Socket()));
    std::string said;
    const int status = viewer.HandOver({KORVANE_SAMPLES "/hydraulic-circuit.kdf"}, said);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status) << ": " << said;
    EXPECT_TRUE(viewer.Listens());
    EXPECT_TRUE(viewer.Running());
}

// The window tells of a file handed over that it cannot show in a message box; a signal while that
// box is open ends the window as cleanly as without it, its unpack folder gone.
TEST(ViewerExit, ASignalWithTheBoxOfAFailedHandOffOpenEndsTheWindowCleanly) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(SignalName(signalNumber));
        TViewer viewer;
        StartWindow(viewer, {viewer.MakePackage("pack.zip", "plan.kdf", KORVANE_SAMPLES "/pump-unit.kdf")});
        ASSERT_TRUE(WaitUntil([&] { return viewer.HasUnpackFolder(); })) << "no unpack folder appeared";
        std::string said;
        // The answer comes when the open has ended, not when the box is closed: nobody closes it.
        const int handOff = viewer.HandOver({viewer.Write("empty.kdf", "")}, said);
        EXPECT_TRUE(WIFEXITED(handOff) && WEXITSTATUS(handOff) == 1) << DescribeStatus(handOff);

        const int status = viewer.EndWith(signalNumber);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
        EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
        EXPECT_FALSE(viewer.Listens()) << "the socket goes with the window";
    }
}

} // namespace

// The stored language reaches the command-line jobs: their messages, and the usage of a wrong
// command line, come out in it. A catalog that was removed leaves English.
TEST(ViewerLanguage, JobsSpeakTheStoredLanguage) {
    const struct {
        const char* Language;
        std::vector<std::string> Arguments;
        int Status;
        const char* Says;
    } cases[] = {
        {"de",
         {"--dump", "/nonexistent/plan.kdf"},
         1,
         "Die Datei \"/nonexistent/plan.kdf\" existiert nicht."},
        {"de", {"--size", "x"}, 2, "Aufruf:"},
        {"fr", {"--dump", "/nonexistent/plan.kdf"}, 1, "/nonexistent/plan.kdf"},
        {"", {"--dump", "/nonexistent/plan.kdf"}, 1, "The file \"/nonexistent/plan.kdf\" does not exist."},
        {"xx", {"--dump", "/nonexistent/plan.kdf"}, 1, "The file \"/nonexistent/plan.kdf\" does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.Arguments.front());
        TViewer viewer;
        viewer.UseLanguage(c.Language);
        const std::string errFile = viewer.Write("stderr.txt", "");
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        viewer.Start(c.Arguments, -1, fd);
        ::close(fd);
        int status = 0;
        ASSERT_TRUE(viewer.Wait(status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.Status) << DescribeStatus(status);
        const std::string said = ReadWholeFile(errFile);
        EXPECT_NE(said.find(c.Says), std::string::npos) << said;
        if (std::string(c.Language) == "fr") {
            EXPECT_EQ(said.find("does not exist"), std::string::npos) << said;
        }
    }
}
