/*
 * Checks the command-line layer of the viewer. The first test passes argument lists to
 * ParseCommandLine and compares the job it picks with the expected one, then checks parsed fields
 * and the usage text. The remaining tests call RunDumpJob, RunRenderJob and RunBomJob directly.
 * gtest's capture hooks collect their stdout and stderr, so exit status, message wording and
 * printed output can be checked together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/BomJob.h"
#include "app/CommandLine.h"
#include "app/DumpJob.h"
#include "app/RenderJob.h"
#include "support/TempFiles.h"

namespace {

namespace fs = std::filesystem;

// Render accepts out.png, pdf and svg names in any letter case, but not jpg. A name with no
// extension, or the bare word "png", falls back to Usage.
TEST(CommandLine, RenderWritesOnlyPngNamesAndGroupModesAreNamed) {
    // Each row pairs an argument vector with the job ParseCommandLine must choose; an impossible
    // combination must give Usage.
    const struct {
        std::vector<std::string> Args;
        TCommandLine::TJob Job;
    } cases[] = {
        {{"--render", "out.png", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--render", "OUT.PNG", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--render", "out.jpg", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--render", "out.pdf", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--render", "out.Svg", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--render", "out", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--render", "png", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--group-mode", "none2", "--render", "o.png", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--group-mode", "none3", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"a.kdf"}, TCommandLine::TJob::Window},
        {{"--render", "o.png", "--sheet", "2", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--sheet", "2", "a.kdf"}, TCommandLine::TJob::Usage}, // only a picture has a sheet
        {{"--render", "o.png", "--sheet", "0", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--render", "o.png", "--sheet", "-1", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--render", "o.png", "--sheet", "2x", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--render", "o.png", "--sheet", "99999999999", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--render", "o.png", "a.kdf", "--sheet"}, TCommandLine::TJob::Usage},
        {{"--datasheet", "a.kdf", "12"}, TCommandLine::TJob::DataSheet},
        {{"--datasheet", "a.kdf", "-1"}, TCommandLine::TJob::DataSheet},
        {{"--datasheet", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--datasheet", "a.kdf", "x12"}, TCommandLine::TJob::Usage},
        {{"--datasheet", "a.kdf", "12", "b.kdf"}, TCommandLine::TJob::Usage},
        {{"--print", "out.pdf", "a.kdx"}, TCommandLine::TJob::Print},
        {{"--print", "OUT.PDF", "a.kdx"}, TCommandLine::TJob::Print},
        {{"--print", "out.png", "a.kdx"}, TCommandLine::TJob::Usage},
        {{"--print", "out.pdf"}, TCommandLine::TJob::Usage},
        {{"--print", "out.pdf", "--dump", "a.kdx"}, TCommandLine::TJob::Usage},
        {{"--bom", "a.kdf"}, TCommandLine::TJob::Bom},
        {{"--bom", "--csv", "--units", "imperial", "a.kdf"}, TCommandLine::TJob::Bom},
        {{"--bom", "--units", "furlongs", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--csv", "a.kdf"}, TCommandLine::TJob::Usage}, // CSV of what?
        {{"--render", "a.png", "--units", "imperial", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--render", "a.png", "--csv", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--dump", "--units", "metric", "a.kdf"}, TCommandLine::TJob::Usage},
        {{"--bom"}, TCommandLine::TJob::Usage},
        {{"--bom", "--dump", "a.kdf"}, TCommandLine::TJob::Usage},
        // "--" ends the options: what follows is a file, whatever it begins with.
        {{"--dump", "-x.kdf"}, TCommandLine::TJob::Usage},
        {{"--dump", "--", "-x.kdf"}, TCommandLine::TJob::Dump},
        {{"--", "-x.kdf"}, TCommandLine::TJob::Window},
        {{"--render", "o.png", "--", "--help"}, TCommandLine::TJob::Render},
        {{"--", "--dump", "a.kdf"}, TCommandLine::TJob::Usage}, // two files
        // Any size can be asked for; the job says what it can make.
        {{"--render", "o.png", "--size", "100000x100000", "a.kdf"}, TCommandLine::TJob::Render},
        {{"--render", "o.png", "--size", "99999999999x10", "a.kdf"}, TCommandLine::TJob::Usage},
    };
    // Printing the arguments with a failure shows which row failed, since the rows carry no names.
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.Args).Job, c.Job) << testing::PrintToString(c.Args);
    // A valid --sheet is kept as an integer; 0, negatives, trailing letters and an 11-digit value
    // all give Usage.
    EXPECT_EQ(ParseCommandLine({"--render", "o.png", "--sheet", "12", "a.kdf"}).Sheet, 12);
    // For --datasheet the number comes after the file, and a negative handle such as -7 is
    // accepted as it stands.
    const TCommandLine ds = ParseCommandLine({"--datasheet", "a.kdf", "-7"});
    EXPECT_EQ(ds.File, "a.kdf");
    EXPECT_EQ(ds.Handle, -7);
    EXPECT_EQ(ParseCommandLine({"--print", "o.pdf", "a.kdx"}).OutPdf, "o.pdf");
    EXPECT_EQ(ParseCommandLine({"--dump", "--", "-x.kdf"}).File, "-x.kdf");
    // After "--", even "--help" is taken as the file name.
    EXPECT_EQ(ParseCommandLine({"--render", "o.png", "--", "--help"}).File, "--help");
    // --units and --csv may come in either order after --bom; "imperial" gives MetricUnits false.
    const TCommandLine bom = ParseCommandLine({"--bom", "--units", "imperial", "--csv", "a.kdf"});
    EXPECT_EQ(bom.MetricUnits, false);
    EXPECT_TRUE(bom.Csv);
    // Without --units the field stays empty rather than false, so "not asked" can be told from
    // "imperial".
    EXPECT_EQ(ParseCommandLine({"--bom", "a.kdf"}).MetricUnits, std::nullopt);
    // The help says what each group mode draws, each on a line of its own (as the manual page
    // takes it).
    const std::string help = UsageText();
    // Each mode must start a line, indented two spaces, with two spaces after its name. For "sub"
    // the search text is "\n  --group-mode sub  ".
    for (const char* mode : {"main", "none1", "sub", "none2"})
        EXPECT_NE(help.find(std::string("\n  --group-mode ") + mode + "  "), std::string::npos) << mode;
}

// Every kind of file that cannot be shown gets one line on stderr and exit status 1 from both
// jobs; a truncated drawing is shown with a note.
TEST(CommandLine, JobsSayWhyAFileCannotBeShown) {
    // Every case file is written into this temporary folder, and the folder is gone once the test
    // ends.
    TTempDir dir;
    // 3000 bytes made by a fixed formula, so each run reads the same content.
    std::string random(3000, '\0');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);
    // A minimal drawing with nested records, each closed by "End.". Cutting it at "Point2X" leaves
    // the records unclosed.
    const std::string drawing = "Header:\r\n  FileType=Schematic\r\nEnd.\r\nSYMBOL:\r\n  Symbol:\r\n    "
                                "2PointSymbol:\r\n      Point2X=500\r\n    End.\r\n  End.\r\nEnd.\r\n";
    // Status is the exit status both jobs must return; Says is text that must appear in their one
    // stderr line.
    const struct {
        std::string File;
        int Status;
        std::string Says;
    } cases[] = {
        {dir.Write("empty.kdf", ""), 1, "is not a drawing file"},
        {dir.Write("random.kdf", random), 1, "is not a drawing file"},
        {dir.Write("letter.kdf", "Dear reader,\nthis is a letter.\n"), 1, "is not a drawing file"},
        {dir.Write("cut.kdf", drawing.substr(0, drawing.find("Point2X"))), 0, "damaged records"},
        {dir.Write("notes.txt", drawing), 1, "is not a file type the viewer opens"},
        {dir.File("missing.kdf"), 1, "does not exist"},
        {dir.File("loop.kdf"), 1, "is a loop of symbolic links"},
    };
    // The relative target "loop.kdf" is resolved in the link's own folder, so the link points at
    // itself. It is made only now, because dir.File only names the path.
    fs::create_symlink("loop.kdf", dir.File("loop.kdf"));
    for (const auto& c : cases) {
        // Each file goes through the dump job and the render job, and both must give the same
        // status and message.
        for (const bool render : {false, true}) {
            const std::string out = dir.File("out.png");
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            int status;
            if (render) {
                RenderOptions o;
                o.File = c.File;
                o.OutPng = out;
                status = RunRenderJob(o);
            } else {
                status = RunDumpJob(c.File);
            }
            const std::string dumped = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string job = render ? "--render " : "--dump ";
            EXPECT_EQ(status, c.Status) << job << c.File;
            // rfind with position 0 matches only at the start, so this checks that the line begins
            // with the program prefix.
            EXPECT_EQ(err.rfind("korvane-viewer: ", 0), 0u) << job << err;
            // Exactly one newline: the reason is given on a single line.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << job << err;
            EXPECT_NE(err.find(c.Says), std::string::npos) << job << err;
            // Only a render that succeeds may leave a picture, so the truncated drawing (status 0)
            // is drawn despite its note.
            EXPECT_EQ(fs::exists(out), render && c.Status == 0) << job << c.File;
            // Only a successful dump writes to stdout; render never does.
            EXPECT_EQ(dumped.empty(), render || c.Status != 0) << job << c.File;
            // Removing the picture keeps a leftover from one run from passing the existence check
            // of the next.
            fs::remove(out);
        }
    }
}

// --bom prints the list the window shows: text by default, CSV on request, in the units asked
// for; a file that cannot be opened is said on one line.
TEST(CommandLine, BomPrintsTheListOfTheDrawing) {
    testing::internal::CaptureStdout();
    // With both flags false the output is tab-separated text. Its header line carries imperial
    // unit labels.
    EXPECT_EQ(RunBomJob(KORVANE_SAMPLES "/annotated-circuit.kdf", false, false), 0);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Item Number\tArticle code\tManufacturer\tDescription\tQuantity\tOrdering code\tWeight [lbs]\t"
              "Height [inch]\tPMax [psi]\tQMax [gpm]");
    // Seven newlines in all, the first ending the header compared above.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunBomJob(KORVANE_SAMPLES "/pump-unit.kdx", true, true), 0);
    const std::string csv = testing::internal::GetCapturedStdout();
    // 17 characters: three leading bytes plus "\"Item Number\"," (14 characters). The header
    // fields are quoted.
    EXPECT_EQ(csv.substr(0, 17), "\xEF\xBB\xBF\"Item Number\",");
    EXPECT_NE(csv.find("\"GP1-8-EM075\""), std::string::npos);

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // A missing file gives status 1, nothing on stdout, and the reason on stderr.
    EXPECT_EQ(RunBomJob("/nonexistent/plan.kdf", true, false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not exist"), std::string::npos);
}

// The dump of an archive names the drawing by the archive and its member, never by the folder it
// was unpacked into (a fresh random name each time), so that two dumps of one archive are equal.
TEST(CommandLine, ADumpOfAnArchiveIsTheSameEveryTime) {
    TTempDir dir;
    const std::string archive = dir.File("pump-unit.kdx");
    // The sample is copied into a fresh folder so the expected FileName path is known to the test.
    fs::copy_file(KORVANE_SAMPLES "/pump-unit.kdx", archive);
    // A link to the archive opens it as well.
    const std::string link = dir.File("link.kdx");
    fs::create_symlink(archive, link);
    for (const std::string& file : {archive, link}) {
        std::string dumps[2];
        // Two dumps of the same file; they can differ only if the random unpack folder name leaks
        // into the output.
        for (std::string& dumped : dumps) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(RunDumpJob(file), 0) << file;
            dumped = testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(dumps[0], dumps[1]) << file;
        EXPECT_NE(dumps[0].find("\"FileName\": \"" + file + ":pump-unit.kdf\""), std::string::npos)
            << dumps[0].substr(0, 200);
        // "~KDX~" begins an unpack folder's name, so its absence shows the folder is not named
        // anywhere in the dump.
        EXPECT_EQ(dumps[0].find("~KDX~"), std::string::npos);
    }
}

} // namespace
