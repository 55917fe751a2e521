/*
 * Tests finding datasheet PDFs for a part's value. The value is a semicolon-separated list of
 * names, narrowed by units. Each name must pass a plain-name check before it is looked for in the
 * drawing's folder, the indexed local folders, the download folder and, last, an online library.
 * The online library is a fake that writes every answer into one buffer file and records each URL
 * asked for, so tests can count requests. Show collects what the lookup would open through a
 * callback that accepts every file. Further tests cover the name rules, URL encoding, the cap on
 * datasheets per value, the PDF header check and the default file locations.
 */
#include <gtest/gtest.h>

#include "support/CountingBusyHook.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/BusyHook.h"
#include "datasheets/DataSheetLookup.h"
#include "datasheets/DataSheetNames.h"
#include "support/PrivateHome.h"
#include "support/TempFiles.h"

namespace fs = std::filesystem;

namespace {

// The online library: answers from a table, into one buffer file as the real client does.
class TFakeWebLib : public IWebLibFiles {
public:
    explicit TFakeWebLib(std::string buffer) : fBuffer(std::move(buffer)) {}
    std::map<std::string, std::string> Files; // URL -> body; a missing URL is a 404
    std::vector<std::string> Requests;

    // Records the URL, then writes either the table's body or an error page into the buffer, so a
    // failed request still leaves non-PDF content behind. It returns whether the URL was in the
    // table.
    bool GetFile(const std::string& url, std::string& fileName) override {
        Requests.push_back(url);
        const auto it = Files.find(url);
        std::ofstream(fBuffer, std::ios::binary | std::ios::trunc)
            << (it == Files.end() ? "Not found" : it->second);
        fileName = fBuffer;
        return it != Files.end();
    }

private:
    std::string fBuffer;
};

// A drawing folder, two local datasheet folders, a download folder and the fake library.
class DataSheetLookupTest : public ::testing::Test {
protected:
    TTempDir fDir;
    // Declared after fDir, so fDir is constructed first and the buffer path can lie inside it.
    TFakeWebLib fWeb{fDir.File("buffer.lib")};
    std::string fDrawing, fLocalA, fLocalB, fDownloads, fCache;

    void SetUp() override {
        fDrawing = fDir.File("drawing");
        fLocalA = fDir.File("local A");
        fLocalB = fDir.File("localB");
        // Given with a trailing slash; expected download paths join it directly to the file name.
        fDownloads = fDir.File("downloads/PDF/");
        fCache = fDir.File("cache/QuavLibrary__PDFs.Lib");
        // Every file starts with a PDF header followed by its own name, so each one passes the PDF
        // check.
        for (const char* f :
             {"drawing/Valve.pdf", "drawing/X12___Pump.pdf", "drawing/Y9___Pump.pdf", "drawing/___Bare.pdf",
              "drawing/Cyl.pdf", "drawing/Cyl_US.pdf", "local A/Manual.doc.pdf", "local A/Motor.pdf",
              "local A/sub/deeper/Deep.pdf", "localB/InB.pdf", "localB/Valve.pdf"})
            fDir.Write(f, std::string("%PDF-1.4 ") + f);
        // Named like a datasheet but without the PDF header, so it must never be opened.
        fDir.Write("drawing/Fake.pdf", "<html>not a datasheet</html>");
        // Files a hostile name would reach if it were used as a path.
        fDir.Write("Secret.pdf", "%PDF-secret");
        // This file could only be reached if a name containing a separator were used as a path.
        fDir.Write("drawing/sub/Hidden.pdf", "%PDF-hidden");
    }

    std::vector<std::string> Show(TDataSheetLookup& lookup, const std::string& value, bool metric,
                                  bool online) {
        std::vector<std::string> opened;
        // The callback accepts every file, and the vector keeps the files in the order they were
        // opened.
        lookup.ShowDataSheet(value, fDrawing, metric, online, [&](const std::string& file) {
            opened.push_back(file);
            return true;
        });
        return opened;
    }

    std::unique_ptr<TDataSheetLookup> MakeLookup() {
        auto lookup = std::make_unique<TDataSheetLookup>(&fWeb, fDownloads);
        // Local folders are set before any look-up, and their index file sits in its own
        // subfolder.
        lookup->SetLocalFolders(fLocalA + ";" + fLocalB, fCache);
        return lookup;
    }
};

} // namespace

TEST(DataSheetNames, PlainNamesOnly) {
    // MaxDataSheetNameLength characters pass and one more fails. Accented letters and the euro
    // sign in UTF-8 pass. Empty names, dot names, separators, control characters, DEL and byte
    // sequences that aren't valid UTF-8 all fail.
    const std::pair<std::string, bool> cases[] = {
        {"Valve", true},
        {"4WE 6 E-Ventil (NG6).pdf", true},
        {"Ventil für Öl €", true},
        {std::string(MaxDataSheetNameLength, 'x'), true},
        {std::string(MaxDataSheetNameLength + 1, 'x'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../Secret", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc/passwd", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {"latin1 \xe4", false},
        {"overlong \xc0\xaf", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(IsPlainDataSheetName(name), plain) << name;
}

TEST(DataSheetNames, EncodeURLPathSegment) {
    // Unreserved characters stay as they are. Everything else, including '/', '%' and each UTF-8
    // byte, becomes %XX in upper-case hex. ".." is kept because dots are unreserved; the name
    // check refuses it before any URL is built.
    const std::pair<std::string, std::string> cases[] = {
        {"Valve_4-2.x~", "Valve_4-2.x~"},
        {"a b", "a%20b"},
        {"a/b?c#d%e", "a%2Fb%3Fc%23d%25e"},
        {"x;y=z&+", "x%3By%3Dz%26%2B"},
        {"ü€", "%C3%BC%E2%82%AC"},
        {"..", ".."},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EncodeURLPathSegment(in), out) << in;
}

TEST(DataSheetNames, SplittingAndPickingByUnits) {
    EXPECT_EQ(StripPdfExtension("a.PDF"), "a");
    EXPECT_EQ(StripPdfExtension("a.doc"), "a.doc");
    // Only one trailing .pdf, in any case, is removed.
    EXPECT_EQ(StripPdfExtension("a.pdf.pdf"), "a.pdf");
    // Empty items in the middle are kept, a trailing empty one is dropped, and surrounding spaces
    // are not trimmed.
    EXPECT_EQ(SplitDataSheetValue("a;;b;"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitDataSheetValue(" a ; b"), (std::vector<std::string>{" a ", " b"}));

    struct TCase {
        const char* Value;
        bool Metric;
        std::vector<std::string> Names;
    };
    // Only a value of exactly two names, a name and the same name with _US, is narrowed to the one
    // matching the units, in either order and any case. Two unrelated names, or three names, are
    // all kept.
    const TCase cases[] = {
        {"", true, {}},
        {"One", true, {"One"}},
        {"Cyl;Cyl_US", true, {"Cyl"}},
        {"Cyl;Cyl_US", false, {"Cyl_US"}},
        {"Cyl_US;Cyl", true, {"Cyl"}},
        {"Cyl_US;Cyl", false, {"Cyl_US"}},
        {"cyl.pdf;CYL_us.PDF", false, {"CYL_us.PDF"}},
        {"Cyl;Other_US", true, {"Cyl", "Other_US"}},
        {"A_US;B_US", true, {"A_US", "B_US"}},
        {"Valve;Motor", true, {"Valve", "Motor"}},
        {"Cyl;Cyl_US;X", true, {"Cyl", "Cyl_US", "X"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DataSheetNamesToShow(c.Value, c.Metric), c.Names) << c.Value << " metric " << c.Metric;
}

TEST_F(DataSheetLookupTest, FindsInTheDrawingFolderThenTheLocalFolders) {
    auto lookup = MakeLookup();
    struct TCase {
        const char* Value;
        bool Metric;
        std::vector<std::string> Opened; // below the test folder
    };
    // Pump matches X12___Pump.pdf: a prefix, three underscores and then the name counts as a
    // match, and X12 is picked over Y9; Bare matches with an empty prefix. Valve is found in the
    // drawing folder before localB. Manual.doc gets .pdf appended. Valve;Valve.pdf opens its file
    // once. Fake.pdf lacks the PDF header, so nothing opens.
    const TCase cases[] = {
        {"Valve", true, {"drawing/Valve.pdf"}},
        {"Valve.pdf", true, {"drawing/Valve.pdf"}},
        {"VALVE.Pdf", true, {"drawing/Valve.pdf"}},
        {"Pump", true, {"drawing/X12___Pump.pdf"}},
        {"pump.PDF", true, {"drawing/X12___Pump.pdf"}},
        {"Bare", true, {"drawing/___Bare.pdf"}},
        {"Cyl;Cyl_US", true, {"drawing/Cyl.pdf"}},
        {"Cyl;Cyl_US", false, {"drawing/Cyl_US.pdf"}},
        {"Cyl_US;Cyl", true, {"drawing/Cyl.pdf"}},
        {"Cyl_US;Cyl", false, {"drawing/Cyl_US.pdf"}},
        {"Valve;Motor", true, {"drawing/Valve.pdf", "local A/Motor.pdf"}},
        {"Manual.doc", true, {"local A/Manual.doc.pdf"}},
        {"MOTOR", true, {"local A/Motor.pdf"}},
        {"Deep", true, {"local A/sub/deeper/Deep.pdf"}},
        {"InB.pdf", true, {"localB/InB.pdf"}},
        {"Valve;Valve.pdf", true, {"drawing/Valve.pdf"}},
        {";;Valve;", true, {"drawing/Valve.pdf"}},
        {"Fake", true, {}},
        {"Nowhere", true, {}},
        {"", true, {}},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& f : c.Opened)
            expected.push_back(fDir.File(f));
        EXPECT_EQ(Show(*lookup, c.Value, c.Metric, false), expected) << c.Value << " metric " << c.Metric;
    }
    // With online search off, no request is made, even for misses.
    EXPECT_TRUE(fWeb.Requests.empty());
    // Without a drawing folder the local index still answers.
    EXPECT_EQ(lookup->FindOneDataSheet("Valve", "", false), fLocalB + "/Valve.pdf");
}

TEST_F(DataSheetLookupTest, RefusedNamesAreNotLookedUpAnywhere) {
    auto lookup = MakeLookup();
    for (const std::string& name :
         std::vector<std::string>{"../Secret", "../Secret.pdf", "sub/Hidden", "sub\\Hidden", "..", ".",
                                  "Val\nve", "\xff\xfe", "/etc/passwd", std::string(300, 'V')}) {
        // A refused name opens nothing when alone or after another name, downloads nothing and is
        // not looked up among kept downloads.
        EXPECT_TRUE(Show(*lookup, name, true, true).empty()) << name;
        // The "Nowhere;" prefix sends one request per round for Nowhere, which shows the refused
        // name was skipped without stopping the rest of the value.
        EXPECT_TRUE(Show(*lookup, "Nowhere;" + name, true, true).empty()) << name;
        EXPECT_EQ(lookup->DownloadDataSheet(name), "") << name;
        EXPECT_EQ(lookup->FindDataSheetCached(name, true), "") << name;
    }
    // Only "Nowhere" went online; nothing came into the download folder.
    EXPECT_EQ(fWeb.Requests, std::vector<std::string>(10, "datasheets/Nowhere/download"));
    // The download folder may be missing or empty, but it must hold no file.
    EXPECT_FALSE(fs::exists(fDownloads) && !fs::is_empty(fDownloads));
}

TEST_F(DataSheetLookupTest, DownloadsWithTheEncodedNameAndKeepsTheFile) {
    const std::string name = "Ventil #2 ü";
    // The space, '#' and ü are percent-encoded in the URL path, the ü as its two UTF-8 bytes.
    const std::string url = "datasheets/Ventil%20%232%20%C3%BC/download";
    fWeb.Files[url] = "%PDF-1.7 downloaded";
    TCountingBusyHook hook;
    TBusyHook* previous = SetBusyHook(&hook);
    {
        auto lookup = MakeLookup();
        EXPECT_TRUE(Show(*lookup, name, true, false).empty()) << "no search online: no request";
        EXPECT_TRUE(fWeb.Requests.empty());

        // Asked with .pdf: the extension is stripped before the URL is built, and the file is
        // saved in the download folder as the name plus .pdf.
        const std::vector<std::string> opened = Show(*lookup, name + ".pdf", true, true);
        ASSERT_EQ(opened, std::vector<std::string>{fDownloads + name + ".pdf"});
        EXPECT_EQ(ReadWholeFile(opened[0]), "%PDF-1.7 downloaded");
        EXPECT_EQ(fWeb.Requests, std::vector<std::string>{url});
        // At least two: one for the local index scan and one for the download.
        EXPECT_GE(hook.Begun, 2) << "index scan and download show the hourglass";

        // Without .pdf, the same kept download is found on disk and no second request is made.
        EXPECT_EQ(Show(*lookup, name, true, true), opened);
        EXPECT_EQ(fWeb.Requests.size(), 1u);
    }
    SetBusyHook(previous);
    // The next run finds the download without a request too.
    auto next = MakeLookup();
    // A new lookup finds the kept file in the download folder without going online.
    EXPECT_EQ(Show(*next, name, true, true), std::vector<std::string>{fDownloads + name + ".pdf"});
    EXPECT_EQ(fWeb.Requests.size(), 1u);
}

TEST_F(DataSheetLookupTest, FailedOrNonPdfDownloadsOpenNothing) {
    // The body is HTML, so the fetched file fails the PDF check and isn't kept.
    fWeb.Files["datasheets/Page/download"] = "<html>Please log in</html>";
    auto lookup = MakeLookup();
    EXPECT_TRUE(Show(*lookup, "Page", true, true).empty());
    EXPECT_TRUE(Show(*lookup, "Missing", true, true).empty());
    EXPECT_EQ(fWeb.Requests,
              (std::vector<std::string>{"datasheets/Page/download", "datasheets/Missing/download"}));
    EXPECT_FALSE(fs::exists(fDownloads + "Page.pdf"));
    EXPECT_FALSE(fs::exists(fDownloads + "Missing.pdf"));

    // A null library means no online search, even when one is asked for; the local folders still
    // answer.
    TDataSheetLookup offline(nullptr, fDownloads);
    offline.SetLocalFolders(fLocalA, fDir.File("other.Lib"));
    EXPECT_TRUE(Show(offline, "Page", true, true).empty());
    EXPECT_EQ(Show(offline, "Motor", true, true), std::vector<std::string>{fLocalA + "/Motor.pdf"});
}

TEST_F(DataSheetLookupTest, AValueNamingManyDatasheetsIsCutOff) {
    std::string many, unknown;
    // Writes MaxDataSheetsOpenedAtOnce + 4 present names and as many absent ones, each list ending
    // in a semicolon.
    for (size_t i = 0; i < MaxDataSheetsOpenedAtOnce + 4; ++i) {
        fDir.Write("drawing/S" + std::to_string(i) + ".pdf", "%PDF-");
        many += "S" + std::to_string(i) + ";";
        unknown += "U" + std::to_string(i) + ";";
    }
    auto lookup = MakeLookup();
    const std::vector<std::string> opened = Show(*lookup, many, true, false);
    ASSERT_EQ(opened.size(), MaxDataSheetsOpenedAtOnce);
    // Only the first MaxDataSheetsOpenedAtOnce names open, in the value's order.
    EXPECT_EQ(opened.front(), fDrawing + "/S0.pdf");
    EXPECT_TRUE(Show(*lookup, unknown, true, true).empty());
    // Unknown names go online one at a time, but only up to the cap, so the request count equals
    // it.
    EXPECT_EQ(fWeb.Requests.size(), MaxDataSheetsOpenedAtOnce);
}

TEST(DataSheetLookup, IsPdfFileLooksAtTheStart) {
    TTempDir dir;
    // True only for a file that starts with the full "%PDF-" header. "%PDF" alone, a leading
    // space, a missing file or a folder all give false.
    EXPECT_TRUE(IsPdfFile(dir.Write("a.pdf", "%PDF-1.4\n...")));
    EXPECT_FALSE(IsPdfFile(dir.Write("b.pdf", "%PDF")));
    EXPECT_FALSE(IsPdfFile(dir.Write("c.pdf", " %PDF-1.4")));
    EXPECT_FALSE(IsPdfFile(dir.File("missing.pdf")));
    EXPECT_FALSE(IsPdfFile(dir.Path().string()));
}

TEST(DataSheetLookup, FileNamesBelowTheUserFolders) {
    // Points the home folders at private temporary ones through the XDG variables, so both paths
    // are built below them.
    UsePrivateHomeFolders();
    EXPECT_EQ(GetDataSheetIndexFileName(),
              std::string(getenv("XDG_CONFIG_HOME")) + "/QUAV/KorvaneViewer/Cache/QuavLibrary__PDFs.Lib");
    EXPECT_EQ(GetDataSheetDownloadFolder(),
              std::string(getenv("XDG_CACHE_HOME")) + "/QUAV/Downloads/Online/PDF/");
}
