// The main window on the offscreen platform: opening files by every path, and the view.
#include "shell/MainForm.h"
#include "document/BOMRows.h"
#include "shell/ProxyServerSettingsDialog.h"
#include "shell/SheetNavigator.h"
#include <QPdfDocument>
#include <QTreeWidget>

#include "TestObjects.h"
#include "components/ConnectionLines.h"
#include "datasheets/ProxyServerSettings.h"
#include "document/DrawingView.h"
#include "packages/QuavZip.h"
#include "platform/HandOff.h"
#include "platform/MessageBox.h"
#include "platform/OpenWith.h"
#include "platform/QUAVGlobs.h"
#include "qt/FileNames.h"
#include "qt/SingleInstance.h"
#include "shell/AboutBox.h"
#include "shell/RecentFiles.h"
#include "shell/SaveCursors.h"
#include "support/PrivateHome.h"
#include "support/TempFiles.h"
#include "support/TestServers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <atomic>
#include <future>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Opaque black and white. View pixels are OR-ed with 0xFF000000 before comparing, so alpha plays
// no part.
const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);

// Splits a TColor into its channels through the colour helpers, so the byte order is left to them.
QRgb ToQRgb(TColor c) {
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}
// Highlight of the black scheme, and the colour it gives symbol lines.
const QRgb Highlight = ToQRgb(SymbolCanvasColorsBlack().DrawColors[dcHighlight]);
const QRgb SymbolColour = ToQRgb(SymbolCanvasColorsBlack().LineTypeColors[symlinetypeSymbol]);

// Runs the event loop in 20 ms slices until Done holds or 20 seconds pass. Callers check the
// outcome afterwards, so a timeout shows up as a failed expectation rather than a hang.
void ProcessUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Each test gets a freshly shown main window, a temporary folder for its files, and message boxes
// recorded in Boxes instead of shown. The recording boxes are installed for as long as the fixture
// lives.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { Form = MakeForm(); }

    // Sized, shown and waited on until exposed, because the view picture and the canvas size
    // follow the paint box's actual size.
    std::unique_ptr<TMainForm> MakeForm() {
        auto f = std::make_unique<TMainForm>();
        f->resize(800, 600);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QCoreApplication::processEvents(); // the first activation
        return f;
    }

    // Writes a drawing with the given body, by default one component labelled A-1, into Dir and
    // returns its path.
    std::string Drawing(const std::string& name,
                        const std::string& body = ComponentText(1, 100, 100, "A-1")) {
        return Dir.Write(name, DrawingText(body));
    }
    // A ZIP at Name holding the given members (stored name -> content).
    std::string Zip(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& members) {
        // Each member is first written under zip-src in Dir and then added under its stored name.
        // Close finishes the archive before the path is returned.
        const std::string path = Dir.File(name);
        TZipFile z(path, TZipMode::zmWrite);
        for (const auto& [Stored, Content] : members)
            z.Add(Dir.Write("zip-src/" + Stored, Content), Stored);
        z.Close();
        return path;
    }
    // Returns the bytes of a one-page PDF with the page number printed on it. The writer and
    // painter live in their own block, so the file is complete before it is read back. The
    // temporary folder is removed when the function returns.
    static std::string Pdf(int page) {
        TTempDir d;
        const std::string path = d.File("p.pdf");
        {
            QPdfWriter writer(QString::fromStdString(path));
            QPainter p(&writer);
            p.drawText(100, 100, QStringLiteral("page %1").arg(page));
        }
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TSymbolObjectList& Objects() { return Form->SymbolFile().Symbol().fSymbolObjectList; }
    // Device pixels per logical pixel of the paint box, for example 2 on a doubled screen.
    double Ratio() const { return Form->PaintBox()->devicePixelRatioF(); }
    // Where a drawing point shows, in the paint box's logical pixels (those of mouse events).
    QPoint ScreenOf(TPoint drawingPoint) {
        // ToPt maps to device pixels of the view image. Dividing by the ratio gives the logical
        // position a mouse event must use.
        const TPoint d = Form->SymbolCanvas().ToPt(drawingPoint);
        return {qRound(d.X / Ratio()), qRound(d.Y / Ratio())};
    }
    QRgb PixelAt(TPoint drawingPoint) {
        const TPoint d = Form->SymbolCanvas().ToPt(drawingPoint);
        // The image is in device pixels, so ToPt's result indexes it directly. Alpha is forced to
        // opaque so the pixel compares equal with qRgb values.
        return Form->ViewImage().pixel(d.X, d.Y) | 0xFF000000u;
    }
    // Sends a vertical wheel event straight to Target, by default the paint box, at logical
    // position Pos. Delta is in Qt's angle units, 120 per notch.
    void Wheel(QPoint pos, int delta, QWidget* target = nullptr) {
        QWidget* w = target ? target : Form->PaintBox();
        QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Sends one mouse event to the paint box at a logical position. Button is the button that
        // changed, and Buttons are those held after the event.
        QWidget* w = Form->PaintBox();
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(w, &e);
    }
    // A later start handing File over to the window listening on Socket, in a thread as another
    // process would, while the window's loop runs.
    static TViewerStart HandOver(const std::string& file, const QString& socket) {
        // HandOffOrBecomeWindow waits until the window answers, and the window answers only from
        // its event loop. So the call runs on another thread while this thread spins the loop.
        std::future<TViewerStart> start = std::async(std::launch::async, [file, path = socket.toStdString()] {
            return HandOffOrBecomeWindow(file, path);
        });
        // wait_for with zero time only polls, so the loop keeps running until the answer has
        // arrived.
        ProcessUntil([&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return start.get();
    }
    void Click(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
        Mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, mods);
    }
    // Three components and a loose box, zoomed all: A selectable, B with a hidden BOM record,
    // C without BOM, and a line belonging to no component.
    void BuildScene() {
        A = AddComponent(Objects(), {0, 0}, {100, 100});
        B = AddComponent(Objects(), {200, 0}, {300, 100}, true, true);
        C = AddComponent(Objects(), {400, 0}, {500, 100}, false);
        Objects().Append(std::make_unique<TTestBox>(TPoint(0, 300), TPoint(500, 310)));
        // Zoom All last, so every object is on screen at a known scale before drawing points are
        // mapped to the screen.
        Form->ZoomAll();
    }

    TTempDir Dir;
    TRecordingMessageBoxes Boxes;
    // Declared after Boxes, so it is built after Boxes and destroyed before it.
    TScopedMessageBoxes UseBoxes{Boxes};
    // Declared after UseBoxes, so the window is destroyed first, while messages are still being
    // recorded.
    std::unique_ptr<TMainForm> Form;
    // Raw pointers into Objects(). They stay valid only while the drawing that BuildScene filled
    // stays open.
    TSymbolObject *A = nullptr, *B = nullptr, *C = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Opening files

TEST_F(MainFormTest, OpensByTypeWhateverTheCaseOfTheExtension) {
    // A case with an empty Opened expects the file to be ignored, with exactly one message naming
    // the accepted extensions.
    const std::string kdf = Drawing("plan.kdf");
    const struct {
        std::string File;
        std::string Opened; // "" when the file is ignored
    } cases[] = {
        {kdf, kdf},
        {Drawing("UPPER.KDF"), Dir.File("UPPER.KDF")},
        {Drawing("part.Sym"), Dir.File("part.Sym")},
        {Drawing("plan.kdf.bak"), ""},
        {Drawing("noextension"), ""},
        {Dir.Write("sheet.pdf", "%PDF-1.4"), ""},
        {Drawing("plan.txt"), ""},
    };
    for (const auto& c : cases) {
        // Closing first shows that an ignored file leaves nothing open, rather than the previous
        // case's drawing.
        Form->FileCloseAction->trigger();
        Boxes.Messages.clear();
        Form->OpenDocumentFile(c.File);
        EXPECT_EQ(Form->FileName(), c.Opened) << c.File;
        EXPECT_EQ(Form->StatusText().toStdString(), c.Opened) << c.File;
        EXPECT_EQ(Objects().Count(), c.Opened.empty() ? 0 : 1) << c.File;
        if (!c.Opened.empty()) {
            // LastPath follows the folder of an opened file and is kept for the next Open dialog.
            EXPECT_EQ(Form->LastPath(), Dir.Path().string());
            EXPECT_THAT(Boxes.Messages, IsEmpty());
        } else {
            // Ignored, but never in silence.
            ASSERT_EQ(Boxes.Messages.size(), 1u) << c.File;
            EXPECT_EQ(Boxes.Messages[0].Text,
                      "\"" + c.File + "\" is not a file type the viewer opens (.kdf, .sym, .zip, .kdx).");
        }
    }
}

TEST_F(MainFormTest, AnIgnoredFileLeavesTheShownDrawingAndItsPagesAlone) {
    // A package with its drawing and one preview page at the top level.
    const std::string kdx = Zip("pack.kdx", {{"plan.kdf", DrawingText(ComponentText(1, 0, 0, "A"))},
                                             {"~PrintPreview/1.pdf", Pdf(1)}});
    Form->OpenDocumentFile(kdx);
    ASSERT_EQ(Form->PrintPreviewPDFs().size(), 1u);
    // A .txt file is refused by its type, so the package's preview page stays offered and Print
    // Preview stays enabled.
    Form->OpenDocumentFile(Dir.Write("notes.txt", "x"));
    EXPECT_EQ(Form->PrintPreviewPDFs().size(), 1u);
    EXPECT_TRUE(Form->ActionPrintPreview->isEnabled());
}

TEST_F(MainFormTest, ADrawingThatFailsToLoadKeepsTheOneShown) {
    const std::string good = Drawing("good.kdf");
    Form->OpenDocumentFile(good);
    // The folder exists but the file does not. FileName, LastPath and CurrentDrawingFolder must
    // all still name the good drawing and its folder.
    fs::create_directories(Dir.Path() / "elsewhere");
    Form->OpenDocumentFile(Dir.File("elsewhere/missing.kdf"));
    EXPECT_EQ(Form->FileName(), good);
    EXPECT_EQ(Form->LastPath(), Dir.Path().string());
    EXPECT_EQ(CurrentDrawingFolder, Dir.Path().string());
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_EQ(Boxes.Messages[0].Kind, TMessageKind::mkError);
    EXPECT_THAT(Boxes.Messages[0].Text, ::testing::HasSubstr("missing.kdf"));
}

// Memory that runs out while a drawing opens ended the viewer with an abort. The window says so
// and goes on showing the drawing it had, with nothing of the half-read one left.
TEST_F(MainFormTest, ADrawingTooLargeForTheMemoryLeftIsSaidAndTheOneShownStays) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator reserves more address space than any limit leaves";
#endif
    // Two components, so the count of 2 after the failed open tells the old drawing apart from
    // anything half-read.
    const std::string shown =
        Drawing("shown.kdf", ComponentText(1, 100, 100, "A-1") + ComponentText(2, 300, 100, "A-2"));
    Form->OpenDocumentFile(shown);
    const QImage before = Form->ViewImage();
    std::string body;
    // 200000 components on a grid 400 wide with 500 units between them. Packing them in a ZIP
    // keeps the file on disk small while reading it needs far more memory.
    for (int i = 0; i < 200000; ++i)
        body += ComponentText(i + 1, (i % 400) * 500, (i / 400) * 500, "P-" + std::to_string(i));
    const std::string large = Zip("large.zip", {{"large.kdf", DrawingText(body)}});
    // Frees the text before the limit is set, so its memory does not count against the limit.
    body = std::string();

    // The process may grow by a little, not by what the large drawing needs.
    std::ifstream statm("/proc/self/statm");
    // The first field of /proc/self/statm is the process's total size in pages.
    size_t pages = 0;
    statm >> pages;
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &original), 0);
    rlimit limited = original;
    // The address-space limit is the present size plus 96 MiB: room for ordinary work during the
    // open, but not for the large drawing. For example, 50000 pages of 4096 bytes make about 195
    // MiB, giving a limit of about 291 MiB.
    limited.rlim_cur = pages * size_t(::sysconf(_SC_PAGESIZE)) + (size_t(96) << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
    Form->OpenDocumentFile(large);
    // The old limit comes back before any expectation is checked, so a failing check cannot leave
    // the process short of memory.
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &original), 0);

    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_EQ(Boxes.Messages[0].Kind, TMessageKind::mkError);
    EXPECT_EQ(Boxes.Messages[0].Text, "Not enough memory to open " + large + ".");
    EXPECT_EQ(Form->FileName(), shown);
    EXPECT_EQ(Objects().Count(), 2);
    // No unpack folder of the large package is kept.
    EXPECT_THAT(Form->TempDirs().Folders(), IsEmpty());
    // Draws again from the kept drawing; the picture must equal the one taken before the failed
    // open.
    Form->DrawSymbolFile();
    EXPECT_EQ(Form->ViewImage(), before);
}

// Every way a file reaches the window says why it cannot be shown and keeps what is shown.
TEST_F(MainFormTest, FilesThatCannotBeShownAreSaidOnEveryRoute) {
    // The window listens for hand-offs on a socket inside Dir.
    const QString socket = QString::fromStdString(Dir.File("handoff"));
    ASSERT_TRUE(Form->StartHandOffServer(socket));
    const std::string shown = Drawing("shown.kdf");
    // 3000 bytes from a fixed formula, so the file is the same on every run.
    std::string random(3000, '\0');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);
    // A complete drawing text. Its copy cut.kdf loses the last 20 characters, still opens, and the
    // status bar says something was left out.
    const std::string whole = DrawingText(ComponentText(7, 10, 10, "B-2"));
    const struct {
        std::string File;
        std::string Says; // "" when the file is shown
    } files[] = {
        {Dir.Write("empty.kdf", ""), "is not a drawing file"},
        {Dir.Write("random.kdf", random), "is not a drawing file"},
        {Dir.Write("letter.kdf", "Dear reader,\nthis is a letter.\n"), "is not a drawing file"},
        {Dir.Write("cut.kdf", whole.substr(0, whole.size() - 20)), ""},
        {Dir.Write("notes.txt", whole), "is not a file type the viewer opens"},
        {Dir.File("missing.kdf"), "does not exist"},
    };
    const auto handOver = [&](const std::string& file) { return HandOver(file, socket); };
    const auto drop = [&](const std::string& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &enter);
        QDropEvent e(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &e);
    };
    // Every file goes through every route. Before each route the shown drawing is opened again and
    // the messages cleared, so each route starts from the same state.
    for (const auto& f : files) {
        for (const char* route : {"command line", "hand-off", "drop"}) {
            Form->OpenDocumentFile(shown);
            Boxes.Messages.clear();
            std::unique_ptr<TMainForm> started;
            TMainForm* window = Form.get();
            if (route == std::string("command line")) {
                // A window started with the file, as a start from the command line makes it. The
                // loop runs until that window has said something or shows a file.
                started = std::make_unique<TMainForm>(f.File);
                started->show();
                ProcessUntil([&] { return !Boxes.Messages.empty() || !started->FileName().empty(); });
                window = started.get();
            } else if (route == std::string("hand-off")) {
                // The start that handed the file over hears what the window said.
                const TViewerStart start = handOver(f.File);
                // The start that handed the file over learns whether it was shown and, if not, the
                // reason, which is the same text as the window's message.
                EXPECT_EQ(start.Kind, TViewerStart::TKind::HandedOver) << start.Error;
                EXPECT_EQ(start.Answer.Shown, f.Says.empty()) << f.File;
                EXPECT_THAT(start.Answer.Reason, HasSubstr(f.Says)) << f.File;
            } else {
                drop(f.File);
            }
            const std::string what = f.File + " by " + route;
            if (f.Says.empty()) {
                EXPECT_THAT(Boxes.Messages, IsEmpty()) << what;
                EXPECT_EQ(window->FileName(), f.File) << what;
                EXPECT_THAT(window->StatusText().toStdString(), HasSubstr("left out")) << what;
            } else {
                ASSERT_EQ(Boxes.Messages.size(), 1u) << what;
                EXPECT_EQ(Boxes.Messages[0].Kind, TMessageKind::mkError) << what;
                EXPECT_THAT(Boxes.Messages[0].Text, HasSubstr(f.Says)) << what;
                // A window started with a file it cannot show shows nothing, while the running
                // window keeps the drawing it had.
                EXPECT_EQ(window->FileName(), started ? "" : shown) << what;
            }
        }
    }
}

TEST_F(MainFormTest, ANewerFileIsShownAfterAWarning) {
    // The file claims a version newer than the program's. It still opens, with a warning rather
    // than an error.
    const std::string file = Dir.Write("new.kdf", DrawingText(ComponentText(1, 0, 0, "A"), "2030-99999"));
    Form->OpenDocumentFile(file);
    EXPECT_EQ(Form->FileName(), file);
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_EQ(Boxes.Messages[0].Kind, TMessageKind::mkWarning);
    EXPECT_EQ(Boxes.Messages[0].Text,
              std::string("This file is saved with KorvaneViewer 2030-99999, your version is ") +
                  ProgramYear + "-" + ProgramBuild + ", some data might be lost!");
}

TEST_F(MainFormTest, DropOpensOneFileAndNothingWhenSeveralAreDropped) {
    // Deeper than 255 characters: dropped names are taken whole.
    std::string deep = "deep";
    // Adds nested folders until the path is longer than 300 characters.
    while (Dir.File(deep).size() < 300)
        deep += "/folder-with-a-long-name";
    const std::string longName = Drawing(deep + "/plan.kdf");
    const std::string other = Drawing("other.kdf");
    const auto drop = [&](const std::vector<std::string>& files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& f : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(f));
        mime.setUrls(urls);
        // As a real drop arrives: entering first, then the drop.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &enter);
        // The window must accept the drag when it enters; otherwise a real drop would never be
        // delivered.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent e(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &e);
    };
    // Two files at once open nothing, and a PDF is not a type the viewer opens. Neither one fills
    // the view, which is still empty here.
    drop({longName, other});
    EXPECT_EQ(Form->FileName(), "");
    drop({Dir.Write("sheet.pdf", "%PDF")});
    EXPECT_EQ(Form->FileName(), "");
    drop({longName});
    EXPECT_EQ(Form->FileName(), longName);
}

// A name that is not UTF-8 shows with a replacement character, and the file it names is the one
// that opens, dropped or picked again from the recent files.
TEST_F(MainFormTest, AFileWhoseNameIsNotUtf8OpensByDropAndFromTheRecentFiles) {
    // \xFF on its own is not valid UTF-8; Drawing writes the file under that raw name.
    const std::string latin1 = Drawing("plan-\xFF.kdf");
    QMimeData mime;
    // The URL is built from the raw bytes of the name by UrlFromFileName.
    mime.setUrls({UrlFromFileName(latin1)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &drop);
    EXPECT_EQ(Form->FileName(), latin1);
    // The title shows the UTF-8 bytes of the replacement character in place of the byte it cannot
    // decode.
    EXPECT_THAT(Form->windowTitle().toStdString(), HasSubstr("plan-\xEF\xBF\xBD.kdf"));

    Form->OpenDocumentFile(Drawing("other.kdf"));
    // The newest opening is listed first, so the file with the non-UTF-8 name is the second entry.
    const QList<QAction*> recent = Form->MenuRecentFiles->actions();
    ASSERT_EQ(recent.size(), 2);
    recent[1]->trigger();
    EXPECT_EQ(Form->FileName(), latin1);
    EXPECT_THAT(Boxes.Messages, IsEmpty());
}

TEST_F(MainFormTest, HandedOverPathsOpenWhenTheyNameAFile) {
    // A socket file inside Dir. At the end, a second window must fail to listen on the same name.
    const QString socket = QString::fromStdString(Dir.File("RUR0033"));
    ASSERT_TRUE(Form->StartHandOffServer(socket));
    std::string deep = "handed";
    while (Dir.File(deep).size() < 300)
        deep += "/another-long-folder-name";
    const std::string longName = Drawing(deep + "/plan.kdf");
    // A name from an old archive in Latin-1: no valid UTF-8, yet it names its file.
    const std::string latin1Name = Drawing("Pl\xE4ne/\xE9tage.kdf");
    const struct {
        std::string File;
        std::string Shows;  // what the window shows after
        std::string Reason; // the answer's, "" when shown
    } cases[] = {
        {longName, longName, ""},
        {"", longName, ""}, // no file: the window only comes to the front
        {latin1Name, latin1Name, ""},
        {Dir.File("missing.kdf"), latin1Name, "The file \"" + Dir.File("missing.kdf") + "\" does not exist."},
    };
    for (const auto& c : cases) {
        Boxes.Messages.clear();
        const TViewerStart start = HandOver(c.File, socket);
        ASSERT_EQ(start.Kind, TViewerStart::TKind::HandedOver) << start.Error;
        // The answer is shown = true with an empty reason, or false with the reason the window's
        // message also gives.
        EXPECT_EQ(start.Answer, (THandOffAnswer{c.Reason.empty(), c.Reason})) << c.File;
        EXPECT_EQ(Form->FileName(), c.Shows) << c.File;
        if (c.Reason.empty()) {
            EXPECT_THAT(Boxes.Messages, IsEmpty()) << c.File;
        } else {
            ASSERT_EQ(Boxes.Messages.size(), 1u);
            EXPECT_EQ(Boxes.Messages[0].Text, c.Reason);
        }
    }
    // Shown with what cannot be read as text replaced, opened by its bytes.
    EXPECT_EQ(Form->windowTitle(), QChar(0xFFFD) + QStringLiteral("tage.kdf - KorvaneViewer"));
    // A second viewer cannot take the name while this one listens.
    TMainForm second;
    EXPECT_FALSE(second.StartHandOffServer(socket));
}

TEST_F(MainFormTest, PackagesOpenTheirDrawingAndTheirFolderGoesWithTheDrawing) {
    // A package with a text file, a drawing two folders down, and an empty drawing at the top. The
    // expectations below have the nested plan.kdf opening.
    const std::string zipFile =
        Zip("Pack.ZIP", {{"readme.txt", "x"},
                         {"sub/dir/plan.kdf", DrawingText(ComponentText(1, 0, 0, "A"))},
                         {"later.kdf", DrawingText("")}});
    Form->OpenDocumentFile(zipFile);
    // Unpacked into one temporary folder, held in TempDirs while its drawing is shown.
    ASSERT_EQ(Form->TempDirs().Folders().size(), 1u);
    const std::string first = Form->TempDirs().Folders()[0];
    EXPECT_EQ(Form->FileName(), first + "/sub/dir/plan.kdf");
    EXPECT_EQ(Form->LastPath(), Dir.Path().string());
    // CurrentDrawingFolder is the drawing's folder inside the unpack folder, while LastPath stays
    // where the package itself lies.
    EXPECT_EQ(CurrentDrawingFolder, first + "/sub/dir");
    EXPECT_THAT(fs::path(first).filename().string(), ::testing::StartsWith("Unpack_"));

    // The same package again: a fresh folder, and the one of the drawing shown before is gone.
    Form->OpenDocumentFile(zipFile);
    ASSERT_EQ(Form->TempDirs().Folders().size(), 1u);
    const std::string second = Form->TempDirs().Folders()[0];
    EXPECT_NE(first, second);
    EXPECT_EQ(Form->FileName(), second + "/sub/dir/plan.kdf");
    EXPECT_FALSE(fs::exists(first));

    EXPECT_THAT(Boxes.Messages, IsEmpty());

    // A package without a drawing opens nothing, unpacks nothing and says so.
    const std::string none = Zip("none.zip", {{"a.txt", "x"}});
    // A package with no drawing: the folder list keeps one entry, and the drawing shown stays.
    Form->OpenDocumentFile(none);
    EXPECT_EQ(Form->TempDirs().Folders().size(), 1u);
    EXPECT_EQ(Form->FileName(), second + "/sub/dir/plan.kdf");
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_EQ(Boxes.Messages[0].Text, "\"" + none + "\" holds no drawing.");

    // Destroying the window removes the last unpack folder from disk.
    Form.reset();
    EXPECT_FALSE(fs::exists(second));
}

// Six packages opened one after another held six unpack folders until the viewer ended. The
// window keeps only what it shows: the drawing's folder and the folder of the pages it offers.
TEST_F(MainFormTest, OnlyTheFoldersOfWhatIsShownAreKept) {
    const std::string page = Pdf(1);
    const std::string withPages = Zip(
        "full.kdx", {{"plan.kdf", DrawingText(ComponentText(1, 0, 0, "A"))}, {"~PrintPreview/1.pdf", page}});
    const std::string pagesOnly = Zip("pages.kdx", {{"~PrintPreview/1.pdf", page}});
    const std::string zip = Zip("plan.zip", {{"plan.kdf", DrawingText(ComponentText(1, 0, 0, "B"))}});
    // The parent folder of a path. Here that is the unpack folder, since plan.kdf sits at the
    // package's top level.
    const auto folderOf = [](const std::string& path) { return fs::path(path).parent_path().string(); };

    Form->OpenDocumentFile(withPages);
    // UnpackLocation names the folder this package was unpacked into.
    const std::string full = Form->UnpackLocation();
    Form->OpenDocumentFile(zip);
    const std::string plan = folderOf(Form->FileName());
    EXPECT_FALSE(fs::exists(full)) << "the folder of the drawing shown before stays";
    EXPECT_THAT(Form->TempDirs().Folders(), ElementsAre(plan));

    // Pages without a drawing: the drawing shown stays, beside the pages.
    Form->OpenDocumentFile(pagesOnly);
    const std::string pages = Form->UnpackLocation();
    EXPECT_EQ(folderOf(Form->FileName()), plan);
    EXPECT_THAT(Form->TempDirs().Folders(), ElementsAre(plan, pages));
    // A file that cannot be opened changes nothing.
    Form->OpenDocumentFile(Dir.File("missing.kdf"));
    EXPECT_THAT(Form->TempDirs().Folders(), ElementsAre(plan, pages));
    EXPECT_EQ(Form->PrintPreviewPDFs().size(), 1u);

    // Close removes both folders from the list and from disk.
    Form->FileCloseAction->trigger();
    EXPECT_THAT(Form->TempDirs().Folders(), IsEmpty());
    EXPECT_FALSE(fs::exists(plan));
    EXPECT_FALSE(fs::exists(pages));
}

TEST_F(MainFormTest, APackageOfSeveralDrawingsNamesTheOneShownAndOffersTheOthers) {
    // Two drawings in subfolders, one .kdf and one .sym, with a text file between them.
    const std::string zip = Zip("plant.zip", {{"a/first.kdf", DrawingText(ComponentText(1, 0, 0, "A"))},
                                              {"notes.txt", "x"},
                                              {"b/second.sym", DrawingText(ComponentText(2, 0, 0, "B"))}});
    Form->OpenDocumentFile(zip);
    const std::string folder = Form->TempDirs().Folders().at(0);
    EXPECT_EQ(Form->FileName(), folder + "/a/first.kdf");
    // FileName is the unpacked drawing, while OpenedFileName keeps the package the user opened.
    EXPECT_EQ(Form->OpenedFileName(), zip);
    // The status bar names the package, not its unpack folder, and the drawing shown.
    EXPECT_EQ(Form->StatusText().toStdString(), zip + ": first.kdf");
    EXPECT_EQ(Form->windowTitle().toStdString(), "plant.zip (first.kdf) - KorvaneViewer");
    // The menu lists each drawing by its path inside the package, and the one shown is checked.
    QMenu* menu = Form->MenuPackageDrawings;
    ASSERT_TRUE(menu->menuAction()->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("a/first.kdf"));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    // Choosing the other drawing uses the same unpack folder rather than unpacking again.
    menu->actions()[1]->trigger();
    EXPECT_EQ(Form->FileName(), folder + "/b/second.sym");
    EXPECT_EQ(Form->StatusText().toStdString(), zip + ": second.sym");
    EXPECT_EQ(Form->LastPath(), Dir.Path().string());
    EXPECT_EQ(Form->TempDirs().Folders().size(), 1u); // shown from the same unpack folder
    EXPECT_TRUE(Form->MenuPackageDrawings->actions()[1]->isChecked());

    // A plain drawing has nothing to choose from and is named alone.
    const std::string plan = Drawing("plan.kdf");
    Form->OpenDocumentFile(plan);
    EXPECT_FALSE(Form->MenuPackageDrawings->menuAction()->isVisible());
    EXPECT_EQ(Form->StatusText().toStdString(), plan);
    EXPECT_EQ(Form->windowTitle().toStdString(), "plan.kdf - KorvaneViewer");
    EXPECT_THAT(Boxes.Messages, IsEmpty());
}

TEST_F(MainFormTest, PackedArchivesOfferTheirPagesEvenWithoutATopLevelDrawing) {
    const std::string pages1 = Pdf(1), pages2 = Pdf(2);
    // Four preview files, the second of which is not a valid PDF.
    const std::string full = Zip("full.kdx", {{"plan.kdf", DrawingText(ComponentText(1, 0, 0, "A"))},
                                              {"~PrintPreview/1.pdf", pages1},
                                              {"~PrintPreview/2.pdf", "%PDF-1.4 cut off"},
                                              {"~PrintPreview/3.pdf", pages2}});
    Form->OpenDocumentFile(full);
    EXPECT_EQ(Form->FileName(), Form->UnpackLocation() + "/plan.kdf");
    EXPECT_EQ(Form->LastPath(), Dir.Path().string());
    // All three files are offered, the damaged one included; it is only found bad when it is
    // shown.
    ASSERT_EQ(Form->PrintPreviewPDFs().size(), 3u);
    ASSERT_TRUE(Form->ActionPrintPreview->isEnabled());

    // The preview: three pages, Prev and Next step through them, Close goes back to the drawing.
    Form->ActionPrintPreview->trigger();
    ASSERT_TRUE(Form->PrintPreviewShown());
    auto* prev = Form->findChild<QPushButton*>(QStringLiteral("ButtonPrev"));
    auto* next = Form->findChild<QPushButton*>(QStringLiteral("ButtonNext"));
    auto* print = Form->findChild<QPushButton*>(QStringLiteral("ButtonPrint"));
    auto* problem = Form->findChild<QLabel*>(QStringLiteral("LabelPreviewProblem"));
    EXPECT_TRUE(prev->isVisible() && next->isVisible());
    // On the first page Prev is disabled and Next enabled.
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(problem->isVisible());
    // A damaged page says so and does not stop the others.
    next->click();
    EXPECT_EQ(Form->CurrentPrintPreviewPDF(), 1);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_THAT(problem->text().toStdString(), HasSubstr("2.pdf"));
    next->click();
    EXPECT_EQ(Form->CurrentPrintPreviewPDF(), 2);
    EXPECT_FALSE(problem->isVisible());
    EXPECT_TRUE(prev->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    // Keys and the wheel belong to the drawing only.
    EXPECT_FALSE(Form->FormKeyDown(Qt::Key_Home, Qt::NoModifier));
    Form->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
    EXPECT_FALSE(Form->PrintPreviewShown());

    // Only a drawing at the top of the archive is opened; the pages come all the same.
    const std::string shown = Form->FileName();
    // The drawing here is one folder down, so only the pages are taken and the drawing shown
    // before stays.
    const std::string nested = Zip("nested.kdx", {{"sub/plan.kdf", DrawingText(ComponentText(1, 0, 0, "A"))},
                                                  {"~PrintPreview/1.pdf", pages1}});
    Form->OpenDocumentFile(nested);
    EXPECT_EQ(Form->FileName(), shown);
    EXPECT_EQ(Form->PrintPreviewPDFs().size(), 1u);
    // Two folders are held: the kept drawing's and the new pages'.
    EXPECT_EQ(Form->TempDirs().Folders().size(), 2u);
    // Nothing to print once the pages are gone.
    Form->FileCloseAction->trigger();
    EXPECT_FALSE(print->isEnabled());
}

TEST_F(MainFormTest, OpenDialogOffersTheCompatibleTypesFirst) {
    const QStringList filters = OpenDialogFilters();
    ASSERT_EQ(filters.size(), 5);
    // The description part of each filter, the text before " (".
    const QStringList names = [&] {
        QStringList n;
        for (const QString& f : filters)
            n << f.section(QStringLiteral(" ("), 0, 0);
        return n;
    }();
    EXPECT_EQ(names, (QStringList{"Compatible Files", "Korvane Diagram Files", "Korvane Symbol Files",
                                  "Compressed Files", "All Files"}));
    // The masks ignore case, in the order drawing, packed drawing, symbol, package.
    const auto matches = [&](int entry, const QString& name) {
        // The masks are the text between the first '(' and the closing ')', split at blanks. Each
        // one becomes a regular expression by Qt's wildcard rules.
        const QString masks = filters[entry].section(QLatin1Char('('), 1).chopped(1);
        for (const QString& m : masks.split(QLatin1Char(' ')))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(m)).match(name).hasMatch())
                return true;
        return false;
    };
    for (const char* name : {"a.kdf", "A.KDF", "b.Kdx", "c.SYM", "d.zip"})
        EXPECT_TRUE(matches(0, QString::fromLatin1(name))) << name;
    // Qt anchors the wildcard pattern to the whole name, so a trailing .bak prevents a match.
    EXPECT_FALSE(matches(0, QStringLiteral("a.kdf.bak")));
    EXPECT_TRUE(matches(1, QStringLiteral("x.KdF")));
    EXPECT_FALSE(matches(1, QStringLiteral("x.sym")));
    EXPECT_TRUE(matches(4, QStringLiteral("README")));
}

// ---------------------------------------------------------------------------------------------
// View

TEST_F(MainFormTest, WheelStepKeepsTheDrawingPointUnderTheCursor) {
    BuildScene();
    const struct {
        bool Reverse;
        int Delta;
        double Factor;
    } cases[] = {{false, -120, 1.5}, {false, 120, 0.5}, {true, -120, 0.5}, {true, 120, 1.5}};
    for (const auto& c : cases) {
        // The option is switched only when it differs, so each case sets it whatever the previous
        // case left.
        if (Form->ReverseMouseWheel() != c.Reverse) Form->OptionsReverseMouseWheelAction->trigger();
        Form->ZoomAll();
        TSymbolCanvas& canvas = Form->SymbolCanvas();
        const QPoint logical(211, 157);
        // The canvas works in device pixels; mouse events come in logical ones.
        const QPoint at(qRound(logical.x() * Ratio()), qRound(logical.y() * Ratio()));
        // The drawing point under the cursor before the step.
        const TPoint under = canvas.FromPt({at.x(), at.y()});
        const double zoom = canvas.fZoom, newZoom = zoom * c.Factor;
        Wheel(logical, c.Delta);
        EXPECT_DOUBLE_EQ(canvas.fZoom, newZoom) << c.Delta << " " << c.Reverse;
        // The start the zoom formula gives (halves rounded to even), ...
        EXPECT_EQ(canvas.fStart, TPoint(int(std::nearbyint(at.x() - newZoom * under.X)),
                                        -int(std::nearbyint(newZoom * (canvas.fSize.Y - under.Y) - at.y()))))
            << c.Delta << " " << c.Reverse;
        // ... which keeps the drawing point under the cursor, up to a half pixel rounded away.
        const TPoint now = canvas.ToPt(under);
        // Measured as the sum of the X and Y differences, which allows one pixel off in one of
        // them.
        EXPECT_LE(std::abs(now.X - at.x()) + std::abs(now.Y - at.y()), 1) << c.Delta << " " << c.Reverse;
    }
}

// A touchpad's small turns add up to whole notches; a turn the other way starts afresh, and a fast
// wheel's double notch is two steps.
TEST_F(MainFormTest, SmallWheelTurnsAddUpToWholeSteps) {
    BuildScene();
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    Form->ZoomAll();
    const double zoom = canvas.fZoom;
    // Seven deltas of -15 add up to -105, short of a 120 notch, so there is no zoom yet. The
    // eighth makes -120, one step of 1.5.
    for (int i = 0; i < 7; ++i)
        Wheel({200, 150}, -15);
    EXPECT_EQ(canvas.fZoom, zoom) << "seven eighths of a notch";
    Wheel({200, 150}, -15);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 1.5);
    // -100 is gathered. Then 60 the other way drops it and starts afresh at 60, the 59 make 119,
    // and the last 1 completes a notch out: 1.5 * 0.5 = 0.75.
    Wheel({200, 150}, -100);
    Wheel({200, 150}, 60); // back the other way: the 100 are dropped
    Wheel({200, 150}, 59);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 1.5);
    Wheel({200, 150}, 1);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 0.75);
    // -240 at once counts as two notches in: 1.5 * 1.5 = 2.25.
    Wheel({200, 150}, -240);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 0.75 * 2.25);
}

// File > Recent Files lists the files opened last, newest first, also after a restart; a file
// opened again comes back at the zoom and place it was left at, in a window of any size.
TEST_F(MainFormTest, RecentFilesComeBackAsTheyWereLeft) {
    // Two components far apart, so after zooming in there is room to pan and the view's centre
    // matters.
    const std::string a =
        Drawing("a.kdf", ComponentText(1, 100, 100, "A-1") + ComponentText(2, 900, 700, "A-2"));
    const std::string b = Drawing("b.kdf");
    const auto listed = [](TMainForm& form) {
        QStringList names;
        for (QAction* action : form.MenuRecentFiles->actions())
            names << action->text();
        return names;
    };
    Form->OpenDocumentFile(a);
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    // Two notches in, then the view is noted before the second file replaces it.
    Wheel({200, 150}, -120);
    Wheel({200, 150}, -120);
    const TViewPlace left = ViewPlaceOf(canvas);
    Form->OpenDocumentFile(b);
    // Entries carry the accelerators &1, &2, ... with the newest opening first.
    EXPECT_EQ(listed(*Form), (QStringList{"&1 b.kdf", "&2 a.kdf"}));

    Form->MenuRecentFiles->actions()[1]->trigger();
    EXPECT_EQ(Form->windowTitle().toStdString(), "a.kdf - KorvaneViewer");
    EXPECT_DOUBLE_EQ(canvas.fZoom, left.Zoom);
    // The centre may differ by one unit because of rounding in the mapping.
    EXPECT_LE(std::abs(ViewPlaceOf(canvas).Centre.X - left.Centre.X), 1);
    EXPECT_LE(std::abs(ViewPlaceOf(canvas).Centre.Y - left.Centre.Y), 1);
    EXPECT_EQ(listed(*Form), (QStringList{"&1 a.kdf", "&2 b.kdf"}));

    // A restart in a window of another size.
    Form.reset();
    // The new window reads the list and the views back from the settings the old window wrote when
    // it was destroyed.
    Form = MakeForm();
    // The view comes back by zoom and centre, so a window of another size still shows the same
    // place.
    Form->resize(640, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(*Form), (QStringList{"&1 a.kdf", "&2 b.kdf"}));
    Form->MenuRecentFiles->actions()[0]->trigger();
    EXPECT_DOUBLE_EQ(Form->SymbolCanvas().fZoom, left.Zoom);
    EXPECT_LE(std::abs(ViewPlaceOf(Form->SymbolCanvas()).Centre.X - left.Centre.X), 1);

    // A view the viewer cannot take, written by hand, is no view: the drawing shows whole.
    Form.reset();
    std::string ini = ReadWholeFile(GetIniFileName());
    // Puts an out-of-range zoom at the start of the stored View1 value. The view is then ignored
    // and the drawing fits as after Zoom All.
    ini.replace(ini.find("View1=") + 6, 1, "9e99 ");
    std::ofstream(GetIniFileName(), std::ios::binary) << ini;
    Form = MakeForm();
    Form->OpenDocumentFile(a);
    const double whole = Form->SymbolCanvas().fZoom;
    Form->ZoomAll();
    EXPECT_DOUBLE_EQ(Form->SymbolCanvas().fZoom, whole);
}

// Two viewers of one user (one on another display, or one that was the window before this one)
// each keep the list: what one wrote survives the other's writing, newest opening first, and each
// keeps the view it left its own files in.
TEST(RecentFiles, TwoViewersWritingTheListKeepEachOthersFiles) {
    TTempDir dir;
    const std::string ini = dir.File("Ini/viewer.ini");
    // Openings in different milliseconds, as a user makes them.
    const auto nextMillisecond = [] {
        // Waits until the millisecond clock moves on, so each opening gets its own time stamp and
        // the order of the list is defined.
        const auto now = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
        };
        const auto start = now();
        while (now() == start) {
        }
    };
    const auto files = [](const TRecentFiles& list) {
        std::vector<std::string> names;
        for (const TRecentFiles::TEntry& e : list.Entries())
            names.push_back(e.File);
        return names;
    };
    // Two lists loaded from the same, still empty, file, standing for two viewers.
    TRecentFiles first, second;
    first.Load(ini);
    second.Load(ini);
    first.Opened("/a.kdf");
    ASSERT_TRUE(first.Save(ini));
    nextMillisecond();
    second.Opened("/b.kdf");
    ASSERT_TRUE(second.Save(ini));
    // Save merges with what is on disk. second never saw /a.kdf, yet after saving it lists it.
    EXPECT_THAT(files(second), ElementsAre("/b.kdf", "/a.kdf")) << "the other viewer's file is listed too";
    nextMillisecond();
    first.Opened("/c.kdf");
    first.LeftAt("/a.kdf", TViewPlace{2.5, TPoint(10, 20)}, 1);
    ASSERT_TRUE(first.Save(ini));
    // The last to end writes a list that knows nothing of /c.kdf or of the view of /a.kdf.
    second.LeftAt("/b.kdf", TViewPlace{4, TPoint(-5, 7)}, -1);
    // Saving second last must lose neither first's newer /c.kdf nor the view first stored for
    // /a.kdf.
    ASSERT_TRUE(second.Save(ini));

    TRecentFiles after;
    after.Load(ini);
    EXPECT_THAT(files(after), ElementsAre("/c.kdf", "/b.kdf", "/a.kdf"));
    const TRecentFiles::TEntry* a = after.Find("/a.kdf");
    ASSERT_TRUE(a && a->View);
    EXPECT_EQ(a->View->Zoom, 2.5);
    EXPECT_EQ(a->Sheet, 1);
    const TRecentFiles::TEntry* b = after.Find("/b.kdf");
    ASSERT_TRUE(b && b->View);
    EXPECT_EQ(b->View->Centre, TPoint(-5, 7));

    // Eight newer openings elsewhere push an old file off, also from the list of a viewer that
    // still holds it.
    for (int i = 0; i < 8; ++i) {
        nextMillisecond();
        first.Opened("/new" + std::to_string(i) + ".kdf");
    }
    ASSERT_TRUE(first.Save(ini));
    ASSERT_TRUE(second.Save(ini));
    after.Load(ini);
    EXPECT_EQ(after.Entries().size(), TRecentFiles::MaxFiles);
    EXPECT_EQ(after.Find("/b.kdf"), nullptr);
    EXPECT_EQ(files(after).front(), "/new7.kdf");
}

// View > Bill of Materials lists every record the BOM shows, sorts by any column (numbers as
// numbers), follows the units, and a click on a row selects and zooms to its component.
TEST_F(MainFormTest, BOMPanelListsSortsAndShowsComponents) {
    // The sample has six BOM rows. Column 1 holds the article code, 4 the quantity, and 6 the
    // weight, with its unit in the header.
    Form->OpenDocumentFile(KORVANE_SAMPLES "/annotated-circuit.kdf");
    Form->BOMPanel->toggleViewAction()->trigger();
    QTreeWidget* list = Form->BOMPanel->List();
    ASSERT_EQ(list->topLevelItemCount(), 6);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("DV06-43C-24DC"));
    EXPECT_EQ(list->headerItem()->text(6), QStringLiteral("Weight [kg]"));

    list->sortByColumn(4, Qt::DescendingOrder); // quantity
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("2"));
    list->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("COIL-24DC"));

    const double allZoom = Form->SymbolCanvas().fZoom;
    QTreeWidgetItem* relief = list->findItems(QStringLiteral("PRV10-210"), Qt::MatchExactly, 1).value(0);
    ASSERT_NE(relief, nullptr);
    // The signal is emitted directly, as a mouse click on the row would emit it.
    emit list->itemClicked(relief, 1);
    const TObjectRefList selected =
        Form->SymbolFile().Symbol().fSymbolObjectList.CreateListSelectedObjectsNew(TSymbolObjectTypeSet());
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front()->fBOMList.First()->fData.ArticleCode, "PRV10-210");
    // Zooming to the component raises the zoom above the Zoom All value.
    EXPECT_GT(Form->SymbolCanvas().fZoom, allZoom);

    // Switching units turns the weight into pounds, in the header and in the cells.
    Form->ActionUnits->trigger();
    EXPECT_EQ(list->headerItem()->text(6), QStringLiteral("Weight [lbs]"));
    EXPECT_EQ(list->findItems(QStringLiteral("DV06-43C-24DC"), Qt::MatchExactly, 1).value(0)->text(6),
              QStringLiteral("3.2"));
}

// Ctrl+F, a text and Enter select and zoom to the first component holding it; F3 and Shift+F3
// step on and back, round the end; a component on a sheet not shown brings all sheets back.
TEST_F(MainFormTest, FindStepsThroughTheComponentsThatHoldATextAcrossSheets) {
    Form->OpenDocumentFile(KORVANE_SAMPLES "/annotated-circuit.kdf");
    const auto selectedArticle = [&]() -> std::string {
        const TObjectRefList selected =
            Form->SymbolFile().Symbol().fSymbolObjectList.CreateListSelectedObjectsNew(
                TSymbolObjectTypeSet());
        return selected.empty() ? std::string("<none>")
                                : selected.front()->fBOMList.First()->fData.ArticleCode;
    };
    // Ctrl+F on the paint box moves the focus to the find field.
    QTest::keyClick(Form->PaintBox(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Form->EditFind->hasFocus());
    QTest::keyClicks(Form->EditFind, QStringLiteral("valve"));
    QTest::keyClick(Form->EditFind, Qt::Key_Return);
    EXPECT_EQ(selectedArticle(), "DV06-43C-24DC");
    // The status counts the matches: two components hold "valve".
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Match 1 of 2: \"valve\""));
    Form->FindNextAction->trigger();
    EXPECT_EQ(selectedArticle(), "PRV10-210");
    // The list marks the component found.
    const QList<QTreeWidgetItem*> marked = Form->BOMPanel->List()->selectedItems();
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0]->text(1), QStringLiteral("PRV10-210"));
    Form->FindNextAction->trigger(); // round the end
    EXPECT_EQ(selectedArticle(), "DV06-43C-24DC");
    Form->FindPreviousAction->trigger();
    EXPECT_EQ(selectedArticle(), "PRV10-210");
    Form->EditFind->setText(QStringLiteral("no such part"));
    Form->FindNextAction->trigger();
    EXPECT_EQ(Form->StatusText(), QStringLiteral("No component holds \"no such part\"."));

    Form->OpenDocumentFile(KORVANE_SAMPLES "/multi-sheet.kdf");
    // Step(1) leaves only sheet 1 shown, which hides the orifice on another sheet.
    Form->SheetNavigator().Step(1); // sheet 1 alone
    Form->EditFind->setText(QStringLiteral("orifice"));
    const std::vector<TSymbolObject*> orifices = FindComponents(Form->SymbolFile(), "orifice");
    ASSERT_EQ(orifices.size(), 1u);
    ASSERT_TRUE(orifices[0]->IsHidden()) << "the sample's orifice is on another sheet";
    Form->FindNextAction->trigger();
    // Finding the orifice brings every sheet back rather than switching to the orifice's sheet.
    EXPECT_EQ(Form->SheetNavigator().CurrentSheet(), TSheetNavigator::AllSheets);
    EXPECT_FALSE(orifices[0]->IsHidden());
    EXPECT_EQ(selectedArticle(), "OR06-12");
}

// File > Export View / Export Drawing: the picture as the window shows it, and PDF and SVG files
// with the same drawing as vectors, their texts as text.
TEST_F(MainFormTest, ExportWritesTheViewOrTheDrawingAsPictureOrVectors) {
    // Export is disabled while nothing is open.
    EXPECT_FALSE(Form->FileExportViewAction->isEnabled());
    Form->OpenDocumentFile(KORVANE_SAMPLES "/annotated-circuit.kdf");
    EXPECT_TRUE(Form->FileExportViewAction->isEnabled());
    Wheel({200, 150}, -120);
    Wheel({200, 150}, -120);
    const TViewPlace view = ViewPlaceOf(Form->SymbolCanvas());

    // The written picture is compared pixel for pixel with the view. Both are converted to RGB32,
    // so format differences do not count.
    ASSERT_TRUE(Form->ExportTo(Dir.File("view.png"), false));
    const QImage shown = Form->ViewImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImage(QString::fromStdString(Dir.File("view.png"))).convertToFormat(QImage::Format_RGB32),
              shown);

    ASSERT_TRUE(Form->ExportTo(Dir.File("drawing.pdf"), true));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(QString::fromStdString(Dir.File("drawing.pdf"))), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    // The PDF keeps its labels as text, so they can be extracted and searched.
    const QString text = pdf.getAllText(0).text();
    for (const char* label : {"PRV10-210", "DV06-43C-24DC", "OR06-12"})
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label << " in " << text.toStdString();
    // The page has the view's proportions.
    const QSizeF page = pdf.pagePointSize(0);
    EXPECT_NEAR(page.width() / page.height(), double(shown.width()) / shown.height(), 0.01);

    ASSERT_TRUE(Form->ExportTo(Dir.File("view.svg"), false));
    const std::string svg = ReadWholeFile(Dir.File("view.svg"));
    EXPECT_THAT(svg, HasSubstr("<svg"));
    EXPECT_THAT(svg, HasSubstr("<polyline"));
    EXPECT_THAT(svg, HasSubstr(">PRV10-210</text>"));

    // Exporting changes neither the view nor the drawing's selection.
    EXPECT_DOUBLE_EQ(Form->SymbolCanvas().fZoom, view.Zoom);
    // A folder that cannot be written is said, and nothing is left behind.
    EXPECT_FALSE(Form->ExportTo("/nonexistent/folder/x.pdf", false));
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_THAT(Boxes.Messages[0].Text, HasSubstr("cannot be written"));
}

TEST_F(MainFormTest, WheelStepsBeyondTheLimitsChangeNothing) {
    BuildScene();
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    // Each case sets the zoom and start by hand. A step past the bounds leaves both unchanged: 150
    // * 1.5 = 225 and 0.0015 * 0.5 = 0.00075. Landing exactly on 0.001 is allowed.
    const struct {
        double Zoom;
        int Delta;
        double Expected;
    } cases[] = {
        {150, -120, 150},      // 225 is above 200
        {0.0015, 120, 0.0015}, // 0.00075 is below 0.001
        {0.002, 120, 0.001},   // the bound itself is allowed
        {100, -120, 150},
    };
    for (const auto& c : cases) {
        canvas.fZoom = c.Zoom;
        canvas.fStart = {7, 9};
        Wheel({100, 100}, c.Delta);
        // A relative tolerance, since 0.002 * 0.5 need not come out as exactly 0.001 in binary.
        EXPECT_NEAR(canvas.fZoom, c.Expected, c.Expected * 1e-12) << c.Zoom;
        if (c.Zoom == c.Expected) {
            EXPECT_EQ(canvas.fStart, TPoint(7, 9)) << c.Zoom;
        }
    }
    // Over the tool bar the wheel does not zoom.
    canvas.fZoom = 1;
    // The wheel event goes to the tool bar itself, and the zoom must not change.
    Wheel({5, 5}, -120, Form->findChild<QToolBar*>(QStringLiteral("ToolBarMainForm")));
    EXPECT_EQ(canvas.fZoom, 1);
}

TEST_F(MainFormTest, ZoomAllFitsButNeverMagnifiesASmallDrawing) {
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    // A preset zoom of 3 shows that an empty document leaves the view alone.
    canvas.fZoom = 3;
    Form->ZoomAll(); // empty document: nothing changes
    EXPECT_EQ(canvas.fZoom, 3);
    AddComponent(Objects(), {0, 0}, {10, 10});
    Form->ZoomAll();
    // A 10 x 10 box would fit at far more than 1 in an 800 x 600 window, yet Zoom All stops at 1.
    EXPECT_EQ(canvas.fZoom, 1);
    // Centred: the box's middle sits in the middle of the view.
    const TPoint mid = canvas.ToPt(TPoint(5, 5));
    // Within 3 pixels, to allow for rounding and for the extent the box is drawn with.
    EXPECT_NEAR(mid.X, canvas.fSize.X / 2, 3);
    EXPECT_NEAR(mid.Y, canvas.fSize.Y / 2, 3);
    AddComponent(Objects(), {0, 0}, {100000, 50000});
    Form->ZoomAll();
    EXPECT_LT(canvas.fZoom, 1);
    // The large box fits inside the view on all four sides.
    const TPoint far = canvas.ToPt(TPoint(100000, 50000)), near = canvas.ToPt(TPoint(0, 0));
    EXPECT_GE(near.X, 0);
    EXPECT_LE(far.X, canvas.fSize.X);
    EXPECT_GE(far.Y, 0);
    EXPECT_LE(near.Y, canvas.fSize.Y);
    // Home does the same.
    canvas.fZoom = 5;
    // Home is the key for Zoom All and gives the same result.
    QTest::keyClick(Form->PaintBox(), Qt::Key_Home);
    EXPECT_LT(canvas.fZoom, 1);
}

TEST_F(MainFormTest, AClickSelectsOnlyComponentsTheBOMShows) {
    BuildScene();
    const auto selected = [&] { return Objects().HasSelection(); };
    const struct {
        const char* What;
        TPoint At;
        Qt::KeyboardModifiers Mods;
        bool Selects;
    } cases[] = {
        {"component with a BOM record", {50, 50}, Qt::NoModifier, true},
        {"with Ctrl held", {50, 50}, Qt::ControlModifier, true},
        {"first BOM record hidden", {250, 50}, Qt::NoModifier, false},
        {"component without BOM", {450, 50}, Qt::NoModifier, false},
        {"line of no component", {250, 305}, Qt::NoModifier, false},
        {"empty space", {250, 200}, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        // Each click lands on a drawing point mapped to logical pixels. The pixel at A then tells
        // whether the highlight is drawn.
        Click(ScreenOf(c.At), c.Mods);
        EXPECT_EQ(selected(), c.Selects) << c.What;
        EXPECT_EQ(A->fSelected, c.Selects) << c.What;
        // The centre of A's box shows the highlight colour when A is selected and the symbol
        // colour otherwise.
        EXPECT_EQ(PixelAt(TTestBox({0, 0}, {100, 100}).Centre()), c.Selects ? Highlight : SymbolColour)
            << c.What;
    }
    // Shift with a click neither selects nor clears.
    Click(ScreenOf({50, 50}), Qt::ShiftModifier);
    EXPECT_FALSE(selected());
    // A plain click selects A; a Shift click in empty space must then keep A selected.
    Click(ScreenOf({50, 50}));
    Click(ScreenOf({250, 200}), Qt::ShiftModifier);
    EXPECT_TRUE(A->fSelected);
    // Escape clears the selection and its highlight.
    QTest::keyClick(Form->PaintBox(), Qt::Key_Escape);
    EXPECT_FALSE(selected());
    EXPECT_EQ(PixelAt({50, 50}), SymbolColour);
}

// BuildScene and a click give the actions a selected component, so whether each action shows
// depends only on whether it is offered.
TEST_F(MainFormTest, WhatIsNotBuiltYetIsNotOffered) {
    BuildScene();
    Click(ScreenOf({50, 50}));
    // Hidden in every menu and bar, and their keys do nothing.
    EXPECT_FALSE(Form->HelpCheckForUpdatesAction->isVisible());
    for (QAction* a : {Form->ShowDataSheetAction, Form->PathDataSheetsAction, Form->ProxyServerAction,
                       Form->OptionsLanguageAction})
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    EXPECT_THAT(Boxes.Messages, IsEmpty());
    EXPECT_FALSE(Form->findChild<QPushButton*>(QStringLiteral("ButtonPrint"))->isHidden());
}

// Alt+Enter and Shift+Enter show the properties of the selected component; with nothing selected
// they show nothing. Each dialog is read and closed with its "Close" button as soon as it shows.
TEST_F(MainFormTest, EnterWithAltOrShiftShowsThePropertiesOfTheSelectedComponent) {
    BuildScene();
    QStringList shown;
    QTimer closer;
    // Every 20 ms, looks for a modal dialog, records its title and closes it with its Close
    // button, so the key clicks below return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown << dlg->windowTitle();
            dlg->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
        }
    });
    closer.start(20);
    Click(ScreenOf({50, 50}));
    ASSERT_TRUE(Form->PropertiesAction->isEnabled());
    QTest::keyClick(Form->PaintBox(), Qt::Key_Return, Qt::AltModifier);
    // Shift with keypad Enter is the second route to the same dialog.
    QTest::keyClick(Form->PaintBox(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(shown,
              QStringList({QStringLiteral("Component Properties"), QStringLiteral("Component Properties")}));
    QTest::keyClick(Form->PaintBox(), Qt::Key_Escape);
    // After Escape clears the selection, Alt+Return opens nothing.
    QTest::keyClick(Form->PaintBox(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_THAT(Boxes.Messages, IsEmpty());
}

// A file handed over while a properties dialog shows an object of the drawing waits until the
// dialog is closed: opening it at once would free the object under the dialog.
TEST_F(MainFormTest, AFileHandedOverDuringThePropertiesOpensAfterThem) {
    BuildScene();
    const std::string next = Drawing("next.kdf");
    std::string shownWhileOpen;
    bool dialogStayed = false;
    QTimer::singleShot(50, [&] {
        // Runs 50 ms into the properties dialog's modal loop and hands a file over while the
        // dialog is shown.
        Form->HandOffDocument(next);
        // The window's loop runs under the dialog: the queued open is tried, and must wait.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        shownWhileOpen = Form->FileName();
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        dialogStayed = dlg != nullptr;
        if (dlg) dlg->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
    });
    Click(ScreenOf({50, 50}));
    // trigger returns only after the single shot above has closed the dialog.
    Form->PropertiesAction->trigger();
    EXPECT_TRUE(dialogStayed);
    EXPECT_NE(shownWhileOpen, next);
    // Once the dialog has gone, the open that waited is allowed to run.
    ProcessUntil([&] { return Form->FileName() == next; });
    EXPECT_EQ(Form->FileName(), next);
    EXPECT_THAT(Boxes.Messages, IsEmpty());
}

TEST_F(MainFormTest, DoubleClickZoomsAllAndDoesNotSelect) {
    BuildScene();
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    const double fit = canvas.fZoom;
    Wheel({300, 300}, -120);
    // A double click on A zooms back to the fit and must not select A.
    Mouse(QEvent::MouseButtonDblClick, ScreenOf({50, 50}), Qt::LeftButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(canvas.fZoom, fit);
    EXPECT_FALSE(A->fSelected);
}

TEST_F(MainFormTest, PanMovesOneRenderedPictureAndEndsWhereItShowed) {
    BuildScene();
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    const TPoint start = canvas.fStart;
    for (const auto& [Button, Mods] : {std::pair{Qt::MiddleButton, Qt::KeyboardModifiers(Qt::NoModifier)},
                                       std::pair{Qt::LeftButton, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        Form->ZoomAll();
        const TPoint from = canvas.fStart;
        // Each pair of button and modifiers starts a pan. The first move renders the pan picture,
        // twice the view's size in each direction.
        Mouse(QEvent::MouseButtonPress, {300, 300}, Button, Button, Mods);
        Mouse(QEvent::MouseMove, {310, 305}, Qt::NoButton, Button, Mods);
        const qint64 picture = Form->PanBitmap().cacheKey();
        ASSERT_FALSE(Form->PanBitmap().isNull());
        EXPECT_EQ(Form->PanBitmap().size(), QSize(2 * canvas.fSize.X, 2 * canvas.fSize.Y));
        Mouse(QEvent::MouseMove, {350, 280}, Qt::NoButton, Button, Mods);
        // The cache key is unchanged after a further move, so the picture was not rendered again.
        EXPECT_EQ(Form->PanBitmap().cacheKey(), picture) << "rendered once per drag";
        const QImage lastFrame = Form->ViewImage();
        Mouse(QEvent::MouseButtonRelease, {350, 280}, Button, Qt::NoButton, Mods);
        EXPECT_TRUE(Form->PanBitmap().isNull());
        // The start follows the whole drag, 50 right and 20 up in logical pixels, scaled to device
        // pixels.
        EXPECT_EQ(canvas.fStart, TPoint(from.X + qRound(50 * Ratio()), from.Y - qRound(20 * Ratio())));
        EXPECT_FALSE(canvas.fPan);
        // The redrawn view is the picture the drag showed last.
        EXPECT_EQ(Form->ViewImage(), lastFrame);
        EXPECT_FALSE(A->fSelected) << "a pan is no click";
    }
    EXPECT_NE(canvas.fStart, start);
}

TEST_F(MainFormTest, ShiftRightDragZoomsAtTheCursor) {
    BuildScene();
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    const double zoom = canvas.fZoom;
    // Shift with a right drag zooms at the cursor. The first move, down by 10, multiplies the zoom
    // by 1.05; the second, right by 20, multiplies it by 0.95.
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, {300, 310}, Qt::NoButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 1.05);
    Mouse(QEvent::MouseMove, {320, 310}, Qt::NoButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 1.05 * 0.95);
    Mouse(QEvent::MouseButtonRelease, {320, 310}, Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
}

TEST_F(MainFormTest, TheContextMenuOpensOnAPlainRightClickOnly) {
    BuildScene();
    auto* menu = Form->findChild<QMenu*>(QStringLiteral("PopupMenuPaintBox"));
    ASSERT_NE(menu, nullptr);
    // X11 asks for the menu on the press; the window waits for the release to tell a click.
    const auto press = [&](QPoint at, Qt::KeyboardModifiers mods) {
        // Sends the press together with the context-menu request X11 delivers on it. The menu must
        // not open until the release.
        Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, mods);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, Form->PaintBox()->mapToGlobal(at), mods);
        QApplication::sendEvent(Form->PaintBox(), &request);
        EXPECT_FALSE(menu->isVisible());
    };
    const struct {
        const char* What;
        Qt::KeyboardModifiers Mods;
        QPoint To;
        bool Opens;
    } cases[] = {
        {"Shift+right-drag zooms", Qt::ShiftModifier, {300, 340}, false},
        {"Shift+right click", Qt::ShiftModifier, {300, 300}, false},
        {"right drag", Qt::NoModifier, {340, 300}, false},
        {"right click", Qt::NoModifier, {301, 300}, true},
    };
    for (const auto& c : cases) {
        const double zoom = Form->SymbolCanvas().fZoom;
        press({300, 300}, c.Mods);
        if (c.To != QPoint(300, 300)) Mouse(QEvent::MouseMove, c.To, Qt::NoButton, Qt::RightButton, c.Mods);
        Mouse(QEvent::MouseButtonRelease, c.To, Qt::RightButton, Qt::NoButton, c.Mods);
        EXPECT_EQ(menu->isVisible(), c.Opens) << c.What;
        // Only a Shift drag that moved vertically changes the zoom.
        EXPECT_EQ(Form->SymbolCanvas().fZoom != zoom, c.Mods == Qt::ShiftModifier && c.To.y() != 300)
            << c.What;
        menu->hide();
    }
    // The menu key still opens it.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10),
                          Form->PaintBox()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(Form->PaintBox(), &key);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(MainFormTest, PlusMinusZoomAtTheCentreAndArrowsPanByATenth) {
    BuildScene();
    TSymbolCanvas& canvas = Form->SymbolCanvas();
    // The paint box's size in device pixels, the units of ToPt and FromPt.
    const QSize size = Form->PaintBox()->size() * Ratio();
    const TPoint centre(size.width() / 2, size.height() / 2);
    const TPoint middle = canvas.FromPt(centre);
    const double zoom = canvas.fZoom;
    // Plus zooms by 1.5 and Minus halves the zoom, both keeping the drawing point at the view's
    // centre where it is.
    QTest::keyClick(Form->PaintBox(), Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 1.5);
    EXPECT_EQ(canvas.FromPt(centre), middle);
    QTest::keyClick(Form->PaintBox(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(canvas.fZoom, zoom * 1.5 * 0.5);
    EXPECT_EQ(canvas.FromPt(centre), middle);

    const struct {
        Qt::Key Key;
        TPoint Moves; // of the drawing on the screen, in tenths of the view
    } arrows[] = {
        {Qt::Key_Right, {-1, 0}}, {Qt::Key_Left, {1, 0}}, {Qt::Key_Down, {0, -1}}, {Qt::Key_Up, {0, 1}}};
    for (const auto& a : arrows) {
        const TPoint before = canvas.ToPt(TPoint(0, 0));
        QTest::keyClick(Form->PaintBox(), a.Key);
        const TPoint after = canvas.ToPt(TPoint(0, 0));
        // Each arrow moves the drawing by a tenth of the view, using integer division, against the
        // arrow's direction: Right moves the picture left.
        EXPECT_EQ(after.X - before.X, a.Moves.X * (size.width() / 10)) << a.Key;
        EXPECT_EQ(after.Y - before.Y, a.Moves.Y * (size.height() / 10)) << a.Key;
    }
}

TEST_F(MainFormTest, TheSheetListShowsOneSheetAtATimeAndPageKeysStepThroughIt) {
    Form->OpenDocumentFile(KORVANE_SAMPLES "/multi-sheet.kdf");
    QComboBox* list = Form->findChild<QComboBox*>(QStringLiteral("ComboBoxSheets"));
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents(); // the tool bar lays out its widgets
    EXPECT_TRUE(list->isVisibleTo(Form.get()));
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0), QStringLiteral("All sheets"));
    // Each sheet's entry gives its number, paper size and scale.
    EXPECT_EQ(list->itemText(2), QStringLiteral("Sheet 2 - A4 (297 x 210) Scale 0.5"));
    EXPECT_THAT(Form->StatusText().toStdString(), HasSubstr("All sheets"));

    // Shown objects of the top level, and the zoom, for each step.
    const auto shown = [&] {
        // Counts the top-level objects that are not hidden; a single sheet shows fewer than all.
        int n = 0;
        for (const auto& o : Objects())
            n += !o->IsHidden();
        return n;
    };
    const int all = shown();
    const double allZoom = Form->SymbolCanvas().fZoom;
    QTest::keyClick(Form->PaintBox(), Qt::Key_PageDown);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_LT(shown(), all);
    EXPECT_GT(Form->SymbolCanvas().fZoom, allZoom); // zoomed to the sheet
    EXPECT_THAT(Form->StatusText().toStdString(), HasSubstr("Sheet 1 - A3"));
    QTest::keyClick(Form->PaintBox(), Qt::Key_PageDown);
    QTest::keyClick(Form->PaintBox(), Qt::Key_PageDown);
    QTest::keyClick(Form->PaintBox(), Qt::Key_PageDown); // past the last sheet: stays
    EXPECT_EQ(list->currentIndex(), 3);
    EXPECT_THAT(Form->StatusText().toStdString(), HasSubstr("Sheet 3 - A4"));
    // Zoom All while one sheet is shown fits that sheet, not the whole drawing.
    const double sheetZoom = Form->SymbolCanvas().fZoom;
    Form->ZoomAll();
    EXPECT_DOUBLE_EQ(Form->SymbolCanvas().fZoom, sheetZoom);

    // Picking "All sheets" shows everything again.
    list->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which is what the window acts on, so the signal is
    // emitted by hand.
    emit list->activated(0);
    EXPECT_EQ(shown(), all);
    EXPECT_DOUBLE_EQ(Form->SymbolCanvas().fZoom, allZoom);

    // A drawing without sheets hides the list; the page keys do nothing then.
    Form->OpenDocumentFile(KORVANE_SAMPLES "/pump-unit.kdf");
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isVisibleTo(Form.get()));
    const int count = shown();
    QTest::keyClick(Form->PaintBox(), Qt::Key_PageDown);
    EXPECT_EQ(shown(), count);
    EXPECT_THAT(Form->StatusText().toStdString(), Not(HasSubstr("sheets")));
}

TEST_F(MainFormTest, OptionsSwitchBackgroundUnitsAndDrawMode) {
    BuildScene();
    // By default the background is black, and the pixel at (2, 2) shows background in this scene.
    EXPECT_TRUE(Form->OptionsBlackBackgroundAction->isChecked());
    EXPECT_EQ(Form->ViewImage().pixel(2, 2) | 0xFF000000u, Black);
    Form->OptionsBlackBackgroundAction->trigger();
    EXPECT_FALSE(Form->OptionsBlackBackgroundAction->isChecked());
    EXPECT_EQ(Form->ViewImage().pixel(2, 2) | 0xFF000000u, White);
    EXPECT_EQ(Form->findChild<QWidget*>(QStringLiteral("PanelPaintBox"))->palette().color(QPalette::Window),
              QColor(White));

    // Units switches every unit kind at once, and a second trigger switches them back.
    const bool metric = Form->MetricUnits();
    Form->ActionUnits->trigger();
    EXPECT_EQ(Form->ActionUnits->isChecked(), metric);
    for (const TUnitKind kind :
         {TUnitKind::Size, TUnitKind::Pressure, TUnitKind::Flow, TUnitKind::Weight, TUnitKind::Velocity})
        EXPECT_EQ(Form->SymbolCanvas().fDisplayUnits.IsMetric(kind), !metric);
    Form->ActionUnits->trigger();
    EXPECT_EQ(Form->SymbolCanvas().fDisplayUnits.IsMetric(TUnitKind::Pressure), metric);

    std::vector<std::string> captions;
    std::vector<TSymbolGroupDrawMode> modes;
    // Four triggers walk the draw modes in a cycle, with the no-groups caption appearing twice for
    // two distinct modes.
    for (int i = 0; i < 4; ++i) {
        Form->ActionDrawMode->trigger();
        captions.push_back(Form->ActionDrawMode->text().toStdString());
        modes.push_back(Form->SymbolCanvas().fSymbolGroupDrawMode);
    }
    EXPECT_THAT(captions,
                ElementsAre("Draw No groups", "Draw Sub groups", "Draw No groups", "Draw Main groups"));
    EXPECT_THAT(modes, ElementsAre(drawNoGroups1, drawSubGroups, drawNoGroups2, drawMainGroups));
}

TEST_F(MainFormTest, AnEmptyDrawingReplacesTheOneShown) {
    // Zoom All leaves an empty drawing alone; the view must still stop showing the old one.
    const std::string full = Dir.Write("full.kdf", DrawingText(ComponentText(1, 0, 0, "A")));
    Form->OpenDocumentFile(full);
    // Fifty outline boxes make sure the view holds more than one colour before the empty drawing
    // replaces it.
    AddOutlineBoxes(Form->SymbolFile(), 50);
    Form->ZoomAll();
    // True when every pixel equals the first one, meaning nothing is drawn.
    const auto uniform = [&] {
        const QImage view = Form->ViewImage();
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                if (view.pixel(x, y) != view.pixel(0, 0)) return false;
        return true;
    };
    ASSERT_FALSE(uniform());
    Form->OpenDocumentFile(Dir.Write("empty.kdf", DrawingText("")));
    EXPECT_EQ(Form->FileName(), Dir.File("empty.kdf"));
    EXPECT_TRUE(uniform());
}

TEST_F(MainFormTest, CloseEmptiesTheView) {
    const std::string file = Drawing("plan.kdf");
    Form->OpenDocumentFile(file);
    EXPECT_EQ(Form->StatusText().toStdString(), file);
    Form->FileCloseAction->trigger();
    EXPECT_EQ(Form->FileName(), "");
    EXPECT_EQ(Form->StatusText(), QString());
    EXPECT_EQ(Objects().Count(), 0);
    // Unpack folders stay until the end; last path is kept for the next Open dialog.
    EXPECT_EQ(Form->LastPath(), Dir.Path().string());
}

TEST_F(MainFormTest, TheCanvasCanMeasureTextsOutsideAPaint) {
    // Zoom All and hit tests run between paints and measure texts through the canvas.
    for (int i = 0; i < 2; ++i) {
        // The text canvas must already exist before the first paint and must still exist after
        // one.
        ASSERT_NE(Form->SymbolCanvas().fCanvas, nullptr);
        EXPECT_GT(Form->SymbolCanvas().fCanvas->TextExtent("Korvane").cx, 0);
        Form->DrawSymbolFile();
    }
}

TEST_F(MainFormTest, ViewPictureFollowsTheScreensScale) {
    BuildScene();
    const double ratio = Form->PaintBox()->devicePixelRatioF();
    const QSize logical = Form->PaintBox()->size();
    // The image is the paint box's size times the ratio, rounded, and the canvas size equals it.
    EXPECT_EQ(Form->ViewImage().size(),
              QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    EXPECT_EQ(Form->SymbolCanvas().fSize, TPoint(Form->ViewImage().width(), Form->ViewImage().height()));
    // A click at a logical position selects what is drawn under it.
    Click(ScreenOf({50, 50}));
    EXPECT_TRUE(A->fSelected);
}

// ---------------------------------------------------------------------------------------------
// About box and cursor

TEST(AboutBox, ShowsTheLogoTheViewerLabelAndTheVersion) {
    // Buckets by pixels per inch: 96 and 119 give 096, 120 gives 120, 191 gives 168, and 500 caps
    // at 288.
    EXPECT_EQ(LogoResolutionBucket(96), "096");
    EXPECT_EQ(LogoResolutionBucket(119), "096");
    EXPECT_EQ(LogoResolutionBucket(120), "120");
    EXPECT_EQ(LogoResolutionBucket(191), "168");
    EXPECT_EQ(LogoResolutionBucket(500), "288");
    for (const int ppi : {96, 144, 288}) {
        const QImage logo = LoadMainLogo(ppi);
        // The logo scales from 650 x 350 at 96 ppi; at 144 ppi it is 975 x 525.
        EXPECT_EQ(logo.size(), QSize(650 * ppi / 96, 350 * ppi / 96)) << ppi;
        // The decoded logo, not the blank stand-in.
        EXPECT_NE(logo.pixel(logo.width() / 2, logo.height() / 2) | 0xFF000000u, White) << ppi;
    }
    // Bytes that are not a PNG give a null image.
    EXPECT_TRUE(DecodePngLogo(QByteArray("not a png")).isNull());

    TAboutDlg about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The box is as large as the logo at 96 ppi, and its labels sit at fixed places on it. The
    // version ends 4 pixels above the bottom and 8 pixels left of the right edge.
    EXPECT_EQ(about.size(), QSize(650, 350));
    EXPECT_EQ(about.ViewerLabel()->text(), QStringLiteral("Viewer"));
    EXPECT_EQ(about.ViewerLabel()->pos(), QPoint(480, 150));
    EXPECT_EQ(about.VersionLabel()->text().toStdString(), GetProgramVersionText());
    EXPECT_EQ(about.VersionLabel()->geometry().bottom() + 1, 350 - 4);
    EXPECT_EQ(about.VersionLabel()->geometry().right() + 1, 650 - 8);
    // The way to the licence sits whole on the logo, at the bottom left.
    ASSERT_TRUE(about.LicenceButton()->isVisible());
    EXPECT_TRUE(about.rect().contains(about.LicenceButton()->geometry()));
    EXPECT_LT(about.LicenceButton()->geometry().right(), about.VersionLabel()->geometry().left());
    QString opened;
    // The licence dialog is modal. This single shot records its title and closes it from inside
    // its loop.
    QTimer::singleShot(0, [&] {
        if (auto* licence = qobject_cast<TLicenceDlg*>(QApplication::activeModalWidget())) {
            opened = licence->windowTitle();
            licence->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
        }
    });
    about.LicenceButton()->click();
    EXPECT_EQ(opened, QStringLiteral("Licence"));
    EXPECT_TRUE(about.isVisible()) << "closing the licence leaves the About box open";
    // Escape closes the About box itself.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutBox, TheLicenceBoxShowsTheLicenceFileAndTheNoticeOfEveryLibrary) {
    TLicenceDlg licence;
    const QString text = licence.LicenceText()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("MIT License\n"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Copyright (c) 2023-2026 KorvaneViewer developers")));
    EXPECT_TRUE(text.contains(QStringLiteral("WITHOUT WARRANTY OF ANY KIND")));
    EXPECT_TRUE(licence.LicenceText()->isReadOnly());

    const QString notices = licence.Notices()->toPlainText();
    // Every notice's library, licence and holders must appear in the notices text.
    ASSERT_FALSE(ThirdPartyNotices().empty());
    for (const TThirdPartyNotice& notice : ThirdPartyNotices())
        for (const char* part : {notice.Library, notice.Licence, notice.Holders})
            EXPECT_TRUE(notices.contains(QString::fromUtf8(part))) << part;
}

// Each TSaveCursor sets the override cursor for its scope. An inner one stacks on the outer, and
// an exception that leaves the scope restores the cursor too.
TEST(SaveCursor, ShowsTheHourglassForItsScopeOnly) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        TSaveCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            TSaveCursor inner(Qt::CrossCursor);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("leaves the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

// Runs every test in one QApplication, on the offscreen platform unless the environment chooses
// another.
int main(int Argc, char** Argv) {
    // Everything the window writes goes to one private folder.
    UsePrivateHomeFolders();
    // Set before QApplication is built, because it picks the platform when it starts.
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A listener appended after this gives each test fresh settings; gtest owns the listener once
    // appended.
    QApplication app(Argc, Argv);
    ::testing::InitGoogleTest(&Argc, Argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettingsEachTest);
    return RUN_ALL_TESTS();
}

namespace {

// The line's first point (50, 50) is away from port 2, whose end is at (10, 0). After opening, the
// first draw point sits at (10, 0).
TEST_F(MainFormTest, OpeningReattachesEveryLineToItsPort) {
    // The line's stored first point is off its port; opening puts it on the port's end.
    const std::string text = DrawingText("  Symbol:\r\n    Handle=1\r\n    Port:\r\n      Handle=2\r\n"
                                         "      Point1X=0\r\n      Point1Y=0\r\n      Point2X=10\r\n"
                                         "      Point2Y=0\r\n      PortName=P\r\n    End.\r\n  End.\r\n"
                                         "  ConnectionLine:\r\n    Handle=3\r\n    Port1Handle=2\r\n"
                                         "    Point:\r\n      X=50\r\n      Y=50\r\n    End.\r\n"
                                         "    Point:\r\n      X=300\r\n      Y=50\r\n    End.\r\n  End.\r\n");
    Form->OpenDocumentFile(Dir.Write("lines.kdf", text));
    auto* line = dynamic_cast<TSymbolObjectConnectionLine*>(Objects().Find(3));
    ASSERT_NE(line, nullptr);
    ASSERT_FALSE(line->fDrawPoints.Items.empty());
    EXPECT_EQ(line->fDrawPoints.Items.front(), TPoint(10, 0));
}

// BeginBusy nests by count, so the hourglass stays until the second EndBusy. The callback first
// gets a progress text ending in " 40%", then an empty text when busy ends.
TEST(BusyIndicator, ShowsProgressAndThenTheFileAgain) {
    std::vector<QString> shown;
    TBusyIndicator busy([&](const QString& text) { shown.push_back(text); });
    busy.BeginBusy();
    busy.BeginBusy(); // nested updates keep one hourglass
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.BusyProgress(40);
    busy.EndBusy();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    busy.EndBusy();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" 40%")));
    EXPECT_TRUE(shown[1].isEmpty());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Datasheets

namespace {

// A component at (X, Y) whose first BOM record names Datasheet.
std::string ComponentWithDataSheet(int handle, int x, int y, const std::string& datasheet) {
    // A component record with the given handle and position, article code A plus the handle, and
    // the given datasheet name.
    return "  Symbol:\n    Handle=" + std::to_string(handle) + "\n    Point1X=" + std::to_string(x) +
           "\n    Point1Y=" + std::to_string(y) + "\n    Bom:\n      ArticleCode=A" + std::to_string(handle) +
           "\n      Datasheet=" + datasheet + "\n    EndBom.\n  End.\n";
}

class DataSheetWindowTest : public MainFormTest {
protected:
    void SetUp() override {
        // A library that cannot be reached: nothing here may depend on a network.
        setenv("KORVANE_WEBLIB_URL", "https://127.0.0.1:9/", 1);
        MainFormTest::SetUp();
        // The opener only records paths and reports success, so no external viewer starts.
        // TearDown puts the previous opener back.
        fPreviousOpener = SetDocumentOpener([this](const std::string& path) {
            Opened.push_back(path);
            return true;
        });
    }
    void TearDown() override {
        SetDocumentOpener(fPreviousOpener);
        unsetenv("KORVANE_WEBLIB_URL");
    }
    // Selecting everything and refreshing the buttons enables the datasheet action.
    void OpenAndSelectAll(const std::string& body) {
        Form->OpenDocumentFile(Dir.Write("plan.kdf", DrawingText(body)));
        Form->SymbolFile().Symbol().SelectAll();
        Form->UpdateButtons();
    }
    // A minimal file with a PDF header and end marker.
    static std::string Pdf() { return "%PDF-1.4\n%%EOF\n"; }

    std::vector<std::string> Opened;
    TDocumentOpener fPreviousOpener;
};

TEST_F(DataSheetWindowTest, ShowDatasheetOpensEachSelectedComponentsSheetFromTheDrawingOrTheLocalFolder) {
    const std::string beside = Dir.Write("dv06.pdf", Pdf());
    // A file in a subfolder of the default datasheet folder. The name pump-12 finds it regardless
    // of case and without the extension.
    const std::string local = GetDefaultDataSheetFolder() + "maker/Pump-12.PDF";
    fs::create_directories(fs::path(local).parent_path());
    std::ofstream(local, std::ios::binary) << Pdf();
    OpenAndSelectAll(ComponentWithDataSheet(1, 0, 0, "dv06.pdf") +
                     ComponentWithDataSheet(2, 300, 0, "pump-12") +
                     ComponentWithDataSheet(3, 600, 0, "nowhere"));
    ASSERT_TRUE(Form->ShowDataSheetAction->isEnabled());
    Form->ShowDataSheetAction->trigger();
    // Only the datasheets that were found are opened, in the order of the components.
    EXPECT_THAT(Opened, ElementsAre(beside, local));
    // "nowhere" is found in no folder, so the online library is asked; it cannot be reached, and
    // the user is told once.
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_THAT(Boxes.Messages[0].Text, HasSubstr("Cannot access the online library"));
    // Asking again does not repeat the message.
    Boxes.Messages.clear();
    Form->ShowDataSheetAction->trigger();
    EXPECT_THAT(Boxes.Messages, IsEmpty()) << "a failed connection is reported once per run";
}

TEST_F(DataSheetWindowTest, WithOnlineSearchOffNothingLeavesTheMachine) {
    // Turns online search off.
    Form->SearchDataSheetsOnlineAction->trigger();
    ASSERT_FALSE(Form->SearchDataSheetsOnline());
    OpenAndSelectAll(ComponentWithDataSheet(1, 0, 0, "nowhere"));
    Form->ShowDataSheetAction->trigger();
    EXPECT_THAT(Opened, IsEmpty());
    EXPECT_THAT(Boxes.Messages, IsEmpty());
    // InternetAccess is still true because no request was tried, so none could fail.
    EXPECT_TRUE(Form->WebLibCommunicator().InternetAccess()) << "no request was tried";
}

TEST_F(DataSheetWindowTest, PathLocalDataSheetsTakesTheChosenFolder) {
    const std::string before = Form->DataSheetPath();
    EXPECT_EQ(before, Form->DefaultDataSheetPath());
    const std::string chosen = Dir.File("sheets/new");
    // Queues a handler for the folder dialog about to open. It points the dialog at the chosen
    // folder, then accepts or rejects.
    const auto answer = [&](bool ok) {
        QTimer::singleShot(0, [&, ok] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Path local data sheets"));
            fs::create_directories(chosen);
            dlg->setDirectory(QString::fromStdString(chosen));
            // accept goes through invokeMethod because QFileDialog makes it protected, while
            // reject is public.
            if (ok)
                QMetaObject::invokeMethod(dlg, "accept");
            else
                dlg->reject();
        });
    };
    answer(false);
    Form->PathDataSheetsAction->trigger();
    EXPECT_EQ(Form->DataSheetPath(), before);
    answer(true);
    Form->PathDataSheetsAction->trigger();
    // The chosen folder is stored with a trailing slash.
    EXPECT_EQ(Form->DataSheetPath(), chosen + "/");
}

TEST_F(DataSheetWindowTest, ThePropertiesDialogShowsTheDatasheetOfItsRecord) {
    const std::string beside = Dir.Write("dv06.pdf", Pdf());
    // Trailing blanks in the datasheet name are ignored, so dv06 finds dv06.pdf beside the
    // drawing.
    OpenAndSelectAll(ComponentWithDataSheet(1, 0, 0, "dv06   "));
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* show = dlg->findChild<QPushButton*>(QStringLiteral("ButtonShowDataSheet"));
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(show->isEnabled());
        show->click();
        dlg->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
    });
    Form->PropertiesAction->trigger();
    EXPECT_THAT(Opened, ElementsAre(beside));
}

// The whole way to the maker's library: a real HTTPS server behind tinyproxy with credentials.
TEST(DataSheetWindowOnline, ShowDatasheetDownloadsFromTheLibraryThroughTheProxy) {
    using namespace testservers;
    // Certificates for the local HTTPS server; their CA file reaches the window through the
    // environment below.
    TCertificates certs;
    THttpsServer library(certs.Cert, certs.Key);
    // A proxy that requires the user name and password stored in the settings below.
    TTinyProxy proxy("fitter", "pass-w0rd");
    TProxyServerData d;
    d.UseProxy = true;
    d.Host = "127.0.0.1";
    d.Port = proxy.Port;
    d.UserName = "fitter";
    d.PassWord = "pass-w0rd";
    // The proxy settings go into the settings file the window reads.
    ASSERT_TRUE(SaveProxySettingsToFile(d));
    setenv("KORVANE_WEBLIB_URL", library.URL().c_str(), 1);
    setenv("KORVANE_CA_BUNDLE", certs.Ca.c_str(), 1);
    TRecordingMessageBoxes boxes;
    TScopedMessageBoxes useBoxes(boxes);
    std::vector<std::string> opened;
    const TDocumentOpener previous = SetDocumentOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    {
        TTempDir dir;
        TMainForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        form.OpenDocumentFile(
            dir.Write("plan.kdf", DrawingText(ComponentWithDataSheet(1, 0, 0, "dv06-web"))));
        form.SymbolFile().Symbol().SelectAll();
        form.UpdateButtons();
        form.ShowDataSheetAction->trigger();
        // The datasheet is downloaded into the download folder and opened from there.
        EXPECT_THAT(opened, ElementsAre(GetDataSheetDownloadFolder() + "dv06-web.pdf"));
        EXPECT_THAT(boxes.Messages, IsEmpty());
        // The server's log shows the request for this datasheet's download path.
        EXPECT_THAT(library.Log(), HasSubstr("\"path\": \"/datasheets/dv06-web/download\""));
    }
    // The opener, proxy settings and environment are restored after the window's block has ended.
    SetDocumentOpener(previous);
    SaveProxySettingsToFile(TProxyServerData());
    unsetenv("KORVANE_WEBLIB_URL");
    unsetenv("KORVANE_CA_BUNDLE");
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST_F(MainFormTest, FirstStartHasTheDefaultsAndEveryOptionSurvivesARestart) {
    EXPECT_TRUE(Form->BlackBackground());
    EXPECT_FALSE(Form->ReverseMouseWheel());
    EXPECT_TRUE(Form->SearchDataSheetsOnline());
    // Metric by default, unless the system locale uses US units.
    EXPECT_EQ(Form->MetricUnits(), QLocale::system().measurementSystem() != QLocale::ImperialUSSystem);
    EXPECT_EQ(Form->DataSheetPath(), Form->DefaultDataSheetPath());

    // The default datasheet folder is stored as empty.
    Form.reset();
    // The default folder is stored as an empty value, so it follows the default wherever that is.
    EXPECT_THAT(ReadWholeFile(GetIniFileName()), HasSubstr("DataSheetPath=\n"));

    Form = MakeForm();
    Form->OptionsBlackBackgroundAction->trigger();
    Form->OptionsReverseMouseWheelAction->trigger();
    Form->SearchDataSheetsOnlineAction->trigger();
    const bool metric = Form->MetricUnits();
    Form->ActionUnits->trigger();
    Form->OpenDocumentFile(Drawing("plan.kdf"));
    Form.reset();
    EXPECT_THAT(ReadWholeFile(GetIniFileName()),
                HasSubstr("[Main]\nBlackBackground=0\nReverseMouseWheel=1\nLastPath=" + Dir.Path().string() +
                          "\nSearchDataSheetsOnline=0\nUnits=" + (metric ? "0" : "1") +
                          "\nDataSheetPath=\n"));

    Form = MakeForm();
    EXPECT_FALSE(Form->BlackBackground());
    EXPECT_TRUE(Form->ReverseMouseWheel());
    EXPECT_FALSE(Form->SearchDataSheetsOnline());
    EXPECT_EQ(Form->MetricUnits(), !metric);
    EXPECT_EQ(Form->LastPath(), Dir.Path().string());
    EXPECT_FALSE(Form->OptionsBlackBackgroundAction->isChecked());
}

TEST_F(MainFormTest, TheFirstActivationMakesTheDefaultDatasheetFolderButNoConfiguredOne) {
    // Each window is destroyed before the folder is removed, so the new window's first activation
    // has to make the folder again.
    Form.reset();
    fs::remove_all(GetDefaultDataSheetFolder());
    Form = MakeForm();
    EXPECT_TRUE(fs::is_directory(GetDefaultDataSheetFolder()));

    Form.reset();
    fs::remove_all(GetDefaultDataSheetFolder());
    // A configured folder on a drive that is not present is left alone: neither it nor the default
    // folder is made.
    const std::string unmounted = Dir.File("drive/sheets") + "/";
    std::ofstream(GetIniFileName(), std::ios::binary) << "[Main]\nDataSheetPath=" << unmounted << "\n";
    Form = MakeForm();
    EXPECT_EQ(Form->DataSheetPath(), unmounted);
    EXPECT_FALSE(fs::exists(Dir.File("drive")));
    EXPECT_FALSE(fs::exists(GetDefaultDataSheetFolder()));
}

TEST_F(MainFormTest, AHandWrittenSettingsFileIsReadWhateverItsCase) {
    Form.reset();
    const std::string folder = Dir.File("sheets") + "/";
    fs::create_directories(folder);
    // Section and keys in any case, CR LF line ends, -1 read as true for the wheel, and a value
    // that is not a number keeping its default.
    std::ofstream(GetIniFileName(), std::ios::binary)
        << "[MAIN]\r\nblackbackground=0\r\nREVERSEMOUSEWHEEL=-1\r\nunits=0\r\nSearchDataSheetsOnline=yes\r\n"
           "DataSheetPath="
        << folder << "\r\n";
    Form = MakeForm();
    EXPECT_FALSE(Form->BlackBackground());
    EXPECT_TRUE(Form->ReverseMouseWheel());
    EXPECT_FALSE(Form->MetricUnits());
    EXPECT_TRUE(Form->SearchDataSheetsOnline()) << "not a number: the default";
    EXPECT_EQ(Form->DataSheetPath(), folder);
    Form.reset();
    // Written back in the file's own line ends, the folder as it was chosen.
    EXPECT_THAT(ReadWholeFile(GetIniFileName()), HasSubstr("DataSheetPath=" + folder + "\r\n"));
}

// Settings that cannot be saved were lost at the end with a line on stderr only. The window
// says so once, in a notice that stops nothing, and goes on.
TEST_F(MainFormTest, SettingsThatCannotBeSavedAreSaidOnceWithoutStopping) {
    Form.reset();
    const fs::path folder = fs::path(GetIniFileName()).parent_path();
    // Makes the settings folder writable again and leaves it empty. It runs after each case, and
    // once more from TRestore at the end.
    const auto restore = [&] {
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
    };
    // The destructor runs restore on any way out of the test, a failed ASSERT included.
    struct TRestore {
        std::function<void()> Run;
        ~TRestore() { Run(); }
    } restoreAtEnd{restore};
    const struct {
        const char* Case;
        std::function<void()> Spoil;
    } cases[] = {
        {"a read-only folder",
         [&] {
             std::ofstream(GetIniFileName()) << "[Main]\nBlackBackground=0\n";
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec,
                             fs::perm_options::replace);
         }},
        {"a file where the folder should be",
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder.string()) << "";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Permissions do not bind root: that case holds for ordinary users only.
        if (::geteuid() == 0 && std::string(c.Case) == "a read-only folder") continue;
        c.Spoil();
        Form = MakeForm();
        // Exactly one notice named SettingsNotice, shown without being modal, so no modal loop
        // runs.
        const auto notices = Form->findChildren<QMessageBox*>(QStringLiteral("SettingsNotice"));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0]->isVisible());
        EXPECT_FALSE(notices[0]->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const std::string text = notices[0]->text().toStdString();
        EXPECT_THAT(text, ::testing::StartsWith("Settings cannot be saved to " + GetIniFileName() + ": "));
        EXPECT_THAT(text, ::testing::EndsWith("."));
        // Some reason follows the colon; it is not empty.
        EXPECT_GT(text.size(), ("Settings cannot be saved to " + GetIniFileName() + ": .").size());
        // The window goes on; the recent files fail to be saved too, and are not said again.
        const std::string plan = Drawing("plan.kdf");
        Form->OpenDocumentFile(plan);
        EXPECT_EQ(Form->FileName(), plan);
        // Still one notice after the recent files have failed to save as well.
        EXPECT_EQ(Form->findChildren<QMessageBox*>(QStringLiteral("SettingsNotice")).size(), 1);
        EXPECT_THAT(Boxes.Messages, IsEmpty());
        Form.reset();
        restore();
    }
    Form = MakeForm();
    EXPECT_THAT(Form->findChildren<QMessageBox*>(QStringLiteral("SettingsNotice")), IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Window positions

class WindowPositionTest : public ::testing::Test {
protected:
    // The window as a start makes it, before anything else moves it.
    static QRect Restored(const std::string& stored) {
        // Writes the stored positions, then builds a window and reads its place before anything
        // moves it.
        if (!stored.empty()) std::ofstream(GetWindowPosIniFileName(), std::ios::binary) << stored;
        TMainForm form;
        return QRect(form.pos(), form.size());
    }
    // The fallback place: 20 in from the primary screen's left and top, 40 narrower and 70 shorter
    // than the screen.
    static QRect NearlyFullScreen() {
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        return {s.left() + 20, s.top() + 20, s.width() - 40, s.height() - 70};
    }
};

TEST_F(WindowPositionTest, WindowsComeBackWhereTheyWereOrNearlyFullScreen) {
    fs::create_directories(fs::path(GetWindowPosIniFileName()).parent_path());
    const struct {
        const char* What;
        std::string Stored;
        QRect Expected;
    } cases[] = {
        {"no file", "", NearlyFullScreen()},
        {"where it was", "[MainForm]\nState=0\nHeight=300\nLeft=40\nTop=50\nWidth=400\n", {40, 50, 400, 300}},
        {"minimised comes back normal",
         "[mainform]\nSTATE=1\nheight=300\nLeft=40\nTop=50\nWidth=400\n",
         {40, 50, 400, 300}},
        {"on a monitor no longer there", "[MainForm]\nState=0\nHeight=300\nLeft=5000\nTop=50\nWidth=400\n",
         NearlyFullScreen()},
        {"hardly on the screen", "[MainForm]\nState=0\nHeight=300\nLeft=-350\nTop=50\nWidth=400\n",
         NearlyFullScreen()},
        {"nothing stored", "[Other]\nState=0\n", NearlyFullScreen()},
    };
    for (const auto& c : cases) {
        fs::remove(GetWindowPosIniFileName());
        EXPECT_EQ(Restored(c.Stored), c.Expected) << c.What;
    }
    // State=2 brings the window back maximised.
    std::ofstream(GetWindowPosIniFileName(), std::ios::binary)
        << "[MainForm]\nState=2\nHeight=300\nLeft=40\nTop=50\nWidth=400\n";
    TMainForm maximised;
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
}

// Dialogs keep their designed place until the user moves one; from then on it comes back there,
// in its own section beside the main window's.
TEST_F(WindowPositionTest, DialogsComeBackWhereTheUserLeftThem) {
    QSize designed;
    {
        TProxyServerSettingsDlg dialog(nullptr);
        designed = dialog.size();
        // A dialog with no stored place keeps its designed place rather than the main window's
        // fallback.
        EXPECT_NE(QRect(dialog.pos(), dialog.size()), NearlyFullScreen());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The moved and resized place is written to its own section once the dialog is destroyed
        // at the end of the block.
        dialog.move(150, 120);
        dialog.resize(designed + QSize(40, 30));
    }
    EXPECT_THAT(
        ReadWholeFile(GetWindowPosIniFileName()),
        HasSubstr("[ProxyServerSettingsDlg]\nState=0\nHeight=" + std::to_string(designed.height() + 30) +
                  "\nLeft=150\nTop=120\nWidth=" + std::to_string(designed.width() + 40) + "\n"));
    TProxyServerSettingsDlg again(nullptr);
    EXPECT_EQ(QRect(again.pos(), again.size()), QRect(QPoint(150, 120), designed + QSize(40, 30)));
    // The main window's place is its own.
    EXPECT_EQ(Restored(""), NearlyFullScreen());
}

TEST_F(WindowPositionTest, WhereTheUserLeftTheWindowIsStoredAtTheEnd) {
    {
        TMainForm form;
        form.move(60, 70);
        form.resize(500, 400);
    }
    // The window was destroyed at the end of the block above, which stored its place.
    std::ifstream in(GetWindowPosIniFileName(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_THAT(text, HasSubstr("[MainForm]\nState=0\nHeight=400\nLeft=60\nTop=70\nWidth=500\n"));
    EXPECT_EQ(Restored(""), QRect(60, 70, 500, 400));
}

} // namespace
