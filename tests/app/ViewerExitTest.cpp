// The real program ended by SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the end of the session), on
// the offscreen platform and in folders of its own. The window ends as File > Exit ends it; a
// command-line job ends by the signal. Either way no unpack folder stays behind.
#include "ViewerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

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
        const fs::path dataSheets = viewer.Folder("XDG_CACHE_HOME") / "QUAV/KorvaneViewer/Data Sheets";
        if (*c.Drawing != '\0') {
            ASSERT_TRUE(WaitUntil([&] { return viewer.HasUnpackFolder(); })) << "no unpack folder appeared";
        } else {
            // A drawing that cannot be shown keeps no folder: the open has run once the first
            // activation, which opens it, has made the datasheet folder.
            ASSERT_TRUE(WaitUntil([&] { return fs::is_directory(dataSheets); }))
                << "the window did not start";
        }

        const int status = viewer.EndWith(c.Signal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
        EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
        // The window's first start makes the default datasheet folder.
        EXPECT_TRUE(fs::is_directory(dataSheets));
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
