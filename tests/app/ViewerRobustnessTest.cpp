// The real program where it meets the machine: memory that runs out, viewers that were killed,
// file names that are not UTF-8, a signal in the middle of writing. Each run is a process of its
// own in a private home (ViewerProcess.h).
#include "ViewerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A schematic of Count components, each a rectangle and a text (Count 100 000: about 33 MB,
// several times that in memory once read).
std::string LargeDrawing(int count) {
    std::string text = "SymbolFile:\n\nHeader:\n  FileType=Schematic\n  "
                       "FileVersion=1.0.0-100\nEnd.\n\nSYMBOL:\n  Handle=-1\n";
    text.reserve(size_t(count) * 260);
    const auto line = [&](const std::string& indent, const char* key, int value) {
        text += indent + key + "=" + std::to_string(value) + "\n";
    };
    for (int i = 0; i < count; ++i) {
        const int x = (i % 400) * 600, y = (i / 400) * 600;
        text += "  Symbol:\n";
        line("    ", "Handle", 3 * i + 1);
        line("    ", "Point1X", x);
        line("    ", "Point1Y", y);
        text += "    2PointSymbol:\n      SymbolType=Rectangle\n";
        line("      ", "Handle", 3 * i + 2);
        line("      ", "Point1X", x);
        line("      ", "Point1Y", y);
        line("      ", "Point2X", x + 400);
        line("      ", "Point2Y", y + 300);
        text += "    End.\n    Text:\n";
        line("      ", "Handle", 3 * i + 3);
        line("      ", "Point1X", x);
        line("      ", "Point1Y", y + 350);
        text += "      Caption=Valve " + std::to_string(i) + "\n    End.\n  End.\n";
    }
    return text + "End.\n\nEnd.\n";
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool Exited(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// Address space a job may have in the tests below: enough for the program and a small drawing,
// far from enough for the large one.
constexpr size_t JobAddressSpace = size_t(300) << 20;

TEST(ViewerMemory, AJobThatRunsOutOfMemorySaysSoAndLeavesNothingBehind) {
    TViewer viewer;
    // The job would start itself once more for huge heap pages; the limit holds either way, but
    // the test follows one process.
    viewer.SetEnvironment("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0");
    viewer.LimitAddressSpace(JobAddressSpace);
    const std::string small = viewer.Write("small.kdf", ReadWholeFile(KORVANE_SAMPLES "/pump-unit.kdf"));
    const std::string large = viewer.Write("large.kdf", LargeDrawing(200000));
    const std::string package = viewer.MakePackage("large.zip", "large.kdf", large);
    const fs::path out = viewer.Folder("HOME") / "out.png";

    std::string err;
    int status = viewer.Run({"--render", out.string(), small}, nullptr, &err);
    ASSERT_TRUE(Exited(status, 0)) << DescribeStatus(status) << ": the limit leaves no room to work\n" << err;
    fs::remove(out);

    const struct {
        std::vector<std::string> Arguments;
        std::string File;
    } cases[] = {
        {{"--dump", package}, package},
        {{"--render", out.string(), package}, package},
        {{"--bom", large}, large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.front() + " " + c.File);
        std::string dumped;
        status = viewer.Run(c.Arguments, &dumped, &err);
        // Not an abort with a core: an exit of its own, with one line that says why.
        EXPECT_TRUE(Exited(status, 1)) << DescribeStatus(status) << "\n" << err;
        EXPECT_EQ(err, "korvane-viewer: Not enough memory to open " + c.File + ".\n");
        EXPECT_EQ(dumped, "");
        EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(ViewerMemory, APictureTooLargeToMakeIsRefusedWithoutAFile) {
    TViewer viewer;
    const std::string drawing =
        viewer.Write("work/plan.kdf", ReadWholeFile(KORVANE_SAMPLES "/pump-unit.kdf"));
    const fs::path work = fs::path(drawing).parent_path();
    for (const char* name : {"out.png", "out.pdf", "out.svg"}) {
        SCOPED_TRACE(name);
        std::string err;
        const int status = viewer.Run(
            {"--render", (work / name).string(), "--size", "100000x100000", drawing}, nullptr, &err);
        EXPECT_TRUE(Exited(status, 1)) << DescribeStatus(status);
        EXPECT_EQ(err, "korvane-viewer: the image size 100000x100000 is outside 1x1 to 16384x16384\n");
        EXPECT_EQ(Entries(work), std::set<std::string>{"plan.kdf"});
    }
}

// A viewer killed outright (SIGKILL, a crash, power loss) cannot remove its unpack folder; the
// next start of the viewer does, and leaves alone the folder of one that still works and what
// no viewer made.
TEST(UnpackFolders, TheNextStartRemovesWhatAKilledViewerLeftAndNothingInUse) {
    const struct {
        bool KilledIsWindow;
        bool NextIsWindow;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.KilledIsWindow ? "a window" : "a job") + " killed, then " +
                     (c.NextIsWindow ? "a window" : "a job") + " started");
        TViewer viewer;
        const std::string package =
            viewer.MakePackage("pack.zip", "plan.kdf", KORVANE_SAMPLES "/hydraulic-circuit.kdf");
        const fs::path planted = viewer.Folder("TMPDIR") / "Unpack_77";
        fs::create_directory(planted);

        // A job blocked on its output: at work, with its folder unpacked.
        int busyPipe[2];
        ASSERT_EQ(::pipe2(busyPipe, O_CLOEXEC), 0);
        ::fcntl(busyPipe[1], F_SETPIPE_SZ, 4096);
        viewer.Start({"--dump", package}, busyPipe[1]);
        ::close(busyPipe[1]);
        ASSERT_TRUE(WaitUntil([&] { return viewer.UnpackFolders().size() == 2; }));
        const pid_t busy = viewer.TakePid();
        std::vector<std::string> folders = viewer.UnpackFolders();
        const std::string inUse = folders[0] == planted.string() ? folders[1] : folders[0];

        int killedPipe[2];
        ASSERT_EQ(::pipe2(killedPipe, O_CLOEXEC), 0);
        ::fcntl(killedPipe[1], F_SETPIPE_SZ, 4096);
        if (c.KilledIsWindow)
            viewer.Start({package});
        else
            viewer.Start({"--dump", package}, killedPipe[1]);
        ::close(killedPipe[1]);
        ASSERT_TRUE(WaitUntil([&] { return viewer.UnpackFolders().size() == 3; }));
        std::string left;
        for (const std::string& folder : viewer.UnpackFolders())
            if (folder != inUse && folder != planted.string()) left = folder;
        const int status = viewer.EndWith(SIGKILL);
        ::close(killedPipe[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << DescribeStatus(status);
        ASSERT_TRUE(fs::exists(left)) << "nothing to clean up: the test shows nothing";

        if (c.NextIsWindow) {
            // Its own folder appears once it shows the package: it is at work, and ends as File >
            // Exit does.
            viewer.Start({package});
            EXPECT_TRUE(WaitUntil([&] {
                const std::vector<std::string> now = viewer.UnpackFolders();
                return now.size() == 3 && std::find(now.begin(), now.end(), left) == now.end();
            }));
            EXPECT_TRUE(Exited(viewer.EndWith(SIGTERM), 0));
        } else {
            const std::string drawing =
                viewer.Write("plan.kdf", ReadWholeFile(KORVANE_SAMPLES "/pump-unit.kdf"));
            EXPECT_TRUE(Exited(viewer.Run({"--dump", drawing}), 0));
        }
        EXPECT_FALSE(fs::exists(left));
        EXPECT_TRUE(fs::exists(inUse)) << "the folder of a viewer at work was taken away";
        EXPECT_TRUE(fs::exists(planted)) << "a folder no viewer made was removed";

        ::kill(busy, SIGTERM);
        ::waitpid(busy, nullptr, 0);
        ::close(busyPipe[0]);
    }
}

// A file name is bytes: one that is not UTF-8 (Latin-1 from an old archive or a USB stick) is
// opened, and an output written, under exactly those bytes, and nothing else is left beside it.
TEST(FileNames, NamesThatAreNotUtf8AreKeptByteForByte) {
    TViewer viewer;
    const std::string drawing =
        viewer.Write("work/plan-\xFF.kdf", ReadWholeFile(KORVANE_SAMPLES "/pump-unit.kdf"));
    const std::string archive =
        viewer.Write("work/pump-\xE9.kdx", ReadWholeFile(KORVANE_SAMPLES "/pump-unit.kdx"));
    const fs::path work = fs::path(drawing).parent_path();
    const struct {
        std::vector<std::string> Arguments;
        std::string Output;    // the file written, "" for none
        std::string Signature; // how it begins
    } cases[] = {
        {{"--render", (work / "out-\xFF.png").string(), drawing}, "out-\xFF.png", "\x89PNG"},
        {{"--render", (work / "out-\xFF.pdf").string(), drawing}, "out-\xFF.pdf", "%PDF"},
        {{"--render", (work / "out-\xFF.svg").string(), drawing}, "out-\xFF.svg", "<?xml"},
        {{"--print", (work / "pages-\xFF.pdf").string(), archive}, "pages-\xFF.pdf", "%PDF"},
        {{"--render", (work / "out-\xFF.png").string(), archive}, "out-\xFF.png", "\x89PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.front() + " " + c.Output);
        std::string err;
        const int status = viewer.Run(c.Arguments, nullptr, &err);
        EXPECT_TRUE(Exited(status, 0)) << DescribeStatus(status) << "\n" << err;
        EXPECT_EQ(Entries(work), (std::set<std::string>{"plan-\xFF.kdf", "pump-\xE9.kdx", c.Output}));
        EXPECT_EQ(ReadWholeFile((work / c.Output).string()).substr(0, c.Signature.size()), c.Signature);
        fs::remove(work / c.Output);
    }
    // The dump is JSON, which is Unicode: the name is shown with a replacement character.
    std::string dumped, err;
    EXPECT_TRUE(Exited(viewer.Run({"--dump", drawing}, &dumped, &err), 0)) << err;
    const std::string shown = (work / "plan-\xEF\xBF\xBD.kdf").string();
    EXPECT_NE(dumped.find("\"FileName\": \"" + shown + "\""), std::string::npos) << dumped.substr(0, 300);
    EXPECT_EQ(dumped.find('\xFF'), std::string::npos);
}

// A reader that goes away ("--dump FILE | head") ended the job by SIGPIPE, its unpack folder left.
TEST(ViewerExit, AReaderThatGoesAwayEndsTheJobWithItsFoldersRemoved) {
    TViewer viewer;
    const std::string package =
        viewer.MakePackage("pack.zip", "plan.kdf", KORVANE_SAMPLES "/hydraulic-circuit.kdf");
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    ::close(pipeFds[0]);
    viewer.Start({"--dump", package}, pipeFds[1]);
    ::close(pipeFds[1]);
    int status = 0;
    ASSERT_TRUE(viewer.Wait(status));
    EXPECT_TRUE(Exited(status, 1)) << DescribeStatus(status);
    EXPECT_EQ(viewer.TempEntries(), std::vector<std::string>{}) << "the temporary folder keeps something";
}

// A job ended by a signal while it writes leaves no part of its output behind.
TEST(ViewerExit, ASignalDuringARenderLeavesNoPartFile) {
    TViewer viewer;
    const std::string drawing = viewer.Write("work/large.kdf", LargeDrawing(150000));
    const fs::path work = fs::path(drawing).parent_path();
    viewer.Start({"--render", (work / "large.pdf").string(), drawing});
    // The output is a file without a name in the work folder until it is complete: the job's
    // open files show it.
    const auto writing = [&] {
        std::error_code error;
        for (const auto& fd :
             fs::directory_iterator("/proc/" + std::to_string(viewer.Pid()) + "/fd", error)) {
            const std::string target = fs::read_symlink(fd.path(), error).string();
            if (target.rfind(work.string() + "/", 0) == 0 && target.ends_with("(deleted)")) return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil(writing)) << "the render did not begin to write";
    const int status = viewer.EndWith(SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << DescribeStatus(status);
    EXPECT_EQ(Entries(work), std::set<std::string>{"large.kdf"});
}

} // namespace
