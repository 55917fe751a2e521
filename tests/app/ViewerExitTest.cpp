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
        ASSERT_TRUE(WaitUntil([&] { return viewer.HasUnpackFolder(); })) << "no unpack folder appeared";

        const int status = viewer.EndWith(c.Signal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
        EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
        EXPECT_FALSE(fs::exists(viewer.Folder("XDG_CACHE_HOME") / "QUAV"))
            << "the datasheet folder is made at the first look-up, not by a start";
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
