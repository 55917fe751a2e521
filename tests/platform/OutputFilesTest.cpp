// Files written for the user appear whole under their exact name, or not at all.
#include "platform/OutputFiles.h"

#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool WriteText(const TOutputFile& out, const std::string& text) {
    return ::write(out.Fd(), text.data(), text.size()) == ssize_t(text.size());
}

TEST(OutputFile, TheTargetAppearsWholeOrNotAtAll) {
    TTempDir dir;
    // A name that is not UTF-8 is used as the bytes it is.
    const std::string target = dir.File("out-\xFF.bin");
    {
        TOutputFile out(target);
        ASSERT_TRUE(out.IsOpen()) << out.Error();
        ASSERT_TRUE(WriteText(out, "whole"));
        EXPECT_TRUE(out.Commit()) << out.Error();
    }
    EXPECT_EQ(ReadWholeFile(target), "whole");
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"out-\xFF.bin"});

    // Given up half-way (a failure, an exception): the earlier file stays, no part of the new one.
    {
        TOutputFile out(target);
        ASSERT_TRUE(WriteText(out, "ha"));
    }
    EXPECT_EQ(ReadWholeFile(target), "whole");
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"out-\xFF.bin"});

    // The rename fails (a folder has the name): false with the reason, and nothing left.
    fs::create_directories(dir.Path() / "taken" / "inside");
    {
        TOutputFile out(dir.File("taken"));
        ASSERT_TRUE(WriteText(out, "x"));
        EXPECT_FALSE(out.Commit());
        EXPECT_EQ(out.Error(), "Is a directory");
    }
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"out-\xFF.bin", "taken"}));

    const TOutputFile nowhere(dir.File("missing/out.bin"));
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_EQ(nowhere.Error(), "No such file or directory");
}

} // namespace

namespace {

// A writer that no signal handler sees end (SIGKILL, a crash): nothing of its output is left, and
// a file written before it stays as it was.
TEST(OutputFile, AWriterKilledHalfWayLeavesNothing) {
    TTempDir dir;
    const std::string target = dir.File("out.png");
    {
        TOutputFile earlier(target);
        ASSERT_TRUE(earlier.IsOpen() && WriteText(earlier, "earlier") && earlier.Commit());
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        TOutputFile out(target);
        if (!out.IsOpen() || !WriteText(out, "half")) ::_exit(3);
        (void)!::write(ready[1], "w", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the writer did not start";
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"out.png"});
    EXPECT_EQ(ReadWholeFile(target), "earlier");
}

} // namespace
