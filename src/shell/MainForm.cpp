// The main window: creation, menus and actions, and every way of opening a file.
#include "shell/MainForm.h"

#include "components/SymbolObjectSymbol.h"
#include "document/BOMRows.h"
#include "document/DocumentOpener.h"
#include "document/DrawingView.h"
#include "model/BOM.h"
#include "platform/DirectoryHandling.h"
#include "platform/FileExtensions.h"
#include "platform/IniFiles.h"
#include "platform/MessageBox.h"
#include "platform/QUAVGlobs.h"
#include "qt/DrawingExport.h"
#include "qt/FileNames.h"
#include "qt/LocaleDates.h"
#include "qt/QtMessageBox.h"
#include "qt/QtRasterSurface.h"
#include "qt/QtTranslate.h"
#include "qt/SingleInstance.h"
#include "shell/AboutBox.h"
#include "shell/LanguageDialog.h"
#include "shell/PDFPrint.h"
#include "shell/PaintBox.h"
#include "shell/PropertiesDialogs.h"
#include "shell/ProxyServerSettingsDialog.h"
#include "shell/SaveCursors.h"
#include "shell/SaveWindows.h"
#include "shell/SheetNavigator.h"
#include "qt/ViewerSettings.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <filesystem>

// Folder of the drawing file last shown; for a package this lies inside its unpack folder.
// ShowDataSheet passes it to the data-sheet lookup.
std::string CurrentDrawingFolder;

namespace {

// How often a handed-over file that waits for a dialog to close looks again.
constexpr int HandOffRetryMs = 100;

// Counts an open under way for its scope.
struct TOpening {
    int& Count;
    // Pre-increments in the initializer, so fOpening is nonzero from the start of an open until
    // the scope ends, also when an exception leaves it. CanOpenHandedOffFiles refuses hand-offs
    // meanwhile, even inside the event loop of a message box that the open shows.
    explicit TOpening(int& count) : Count(++count) {}
    ~TOpening() { --Count; }
    // Copying is deleted so that no second object can decrement the same counter.
    TOpening(const TOpening&) = delete;
    TOpening& operator=(const TOpening&) = delete;
};

// The file dialog compares masks exactly on this platform; a mask that ignores case lets
// "PLAN.KDF" show next to "plan.kdf", as the viewer opens both.
QString CaseBlindMask(TFileType type) {
    // Each letter becomes a bracket class holding both cases, and every other character is kept:
    // an extension ".x1" gives "*.[xX]1".
    QString mask = QStringLiteral("*");
    for (const QChar c : QString::fromUtf8(FileExtension(type))) {
        if (c.isLetter())
            mask += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            mask += c;
    }
    return mask;
}

// Builds one Qt name-filter entry, the translated name followed by the masks in parentheses: "All
// Files" with the mask "*" gives "All Files (*)" before translation.
QString FilterEntry(const std::string& displayName, const QStringList& masks) {
    return qtr(displayName) + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Returns the marked but untranslated text, which UpdateButtons translates with qtr. Both no-group
// values share one label.
const char* DrawModeName(TSymbolGroupDrawMode mode) {
    switch (mode) {
    case drawMainGroups:
        return N_("Main groups");
    case drawSubGroups:
        return N_("Sub groups");
    case drawNoGroups1:
    case drawNoGroups2:
        break;
    }
    return N_("No groups");
}

// Day count of a date the way drawings store dates (days since 30 December 1899).
QIcon ActionIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    const QIcon source =
        QIcon::fromTheme(QString::fromLatin1(themeName), QApplication::style()->standardIcon(fallback));
    // Grey icons, such as the print preview's, look the same when the style greys them: a disabled
    // button is drawn faded instead, so that it never looks like one that works.
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48}) {
        const QPixmap normal = source.pixmap(side, side);
        icon.addPixmap(normal, QIcon::Normal);
        QPixmap faded(normal.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.3);
        painter.drawPixmap(0, 0, normal);
        // The painter is ended before the pixmap is added, so the icon receives the finished
        // drawing.
        painter.end();
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}

} // namespace

// The combined entry comes first because FileOpenActionExecute selects filters.front(). Every mask
// goes through CaseBlindMask except the catch-all "*".
QStringList OpenDialogFilters() {
    QStringList compatible;
    for (const TFileType type : {ftDiagram, ftPackedDiagram, ftSymbol, ftZip})
        compatible << CaseBlindMask(type);
    // The names are the file-type descriptions in the plural, translated whole.
    return {FilterEntry(N_("Compatible Files"), compatible),
            FilterEntry(N_("Korvane Diagram Files"), {CaseBlindMask(ftDiagram)}),
            FilterEntry(N_("Korvane Symbol Files"), {CaseBlindMask(ftSymbol)}),
            FilterEntry(N_("Compressed Files"), {CaseBlindMask(ftZip)}),
            // "*.*" would hide names without a point here; "*" is every file.
            FilterEntry(N_("All Files"), {QStringLiteral("*")})};
}

TMainForm::TMainForm(std::string commandLineFile, QWidget* parent)
    : QMainWindow(parent), fBusyIndicator([this](const QString& text) {
          // This is installed as the busy hook in FormCreate before CreateMenusAndBars makes
          // StatusBar1, so calls made during creation find no label and are ignored.
          if (!StatusBar1) return;
          // An empty text ends the progress: the status bar shows the file again.
          StatusBar1->setText(text.isEmpty() ? StatusLine() : text);
          // repaint paints at once: the work that reports progress holds the event loop, and a
          // queued update would appear only after that work ends.
          StatusBar1->repaint();
      }),
      fCommandLineFile(std::move(commandLineFile)) {
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
    fSaveWindow =
        std::make_unique<TSaveWindowNew>(GetWindowPosIniFileName(), TWindowToFullScreen::FullScreen, this);
}

TMainForm::~TMainForm() {
    FormDestroy();
}

// The busy hook comes first, then the actions, then the panels and the bars that place those
// actions. UpdateButtons at the end needs the actions, the preview buttons and the status label
// all in place.
void TMainForm::FormCreate() {
    // The hook that was in place before is kept so that FormDestroy can put it back.
    fPreviousBusyHook = SetBusyHook(&fBusyIndicator);
    CreateActions();
    CreatePanels();
    CreateMenusAndBars();
    fCurrentPrintPreviewPDF = 0;
    setWindowTitle(QString::fromUtf8(ProgramName));
    fFileName.clear();
    fFirstActivate = true;
    // Set on the document that exists now; NewDocument copies these handlers into every document
    // opened later.
    fSymbolFile->Messages().InvalidRevisionDate = [](const std::string& value) {
        ShowErrorMessage(value + " " + _("is not a valid date."));
    };
    fSymbolFile->Messages().ParseLocaleDate = ParseUserLocaleDate;
    // Option defaults; the settings file overrides them at the first activation.
    fBlackBackground = true;
    fReverseMouseWheel = false;
    fSearchDataSheetsOnline = true;
    // Metric unless the user's locale measures in US units.
    fMetricUnits = !LocaleUsesUSMeasurement();
    fUnpackLocation.clear();
    fMeasureSurface = std::make_unique<TQtRasterSurface>(&fMeasureImage);
    fSymbolCanvas.fCanvas = fMeasureSurface.get();
    // The DPI is rounded to the nearest whole number: 96 × 1.25 + 0.5 = 120.5, truncated to 120.
    SetupViewCanvas(fSymbolCanvas, int(logicalDpiX() * PaintBoxPixelRatio() + 0.5));
    fSymbolCanvas.fDecimalSeparator = UserDecimalSeparator();
    ResetPanBitmap();
    fLastPath.clear();
    setAcceptDrops(true);
    fDefaultDataSheetPath = GetDefaultDataSheetFolder();
    // The connections start before the data-sheet lookup, which uses this communicator, is made.
    fWebLibCommunicator = std::make_unique<TWebLibCommunicator>(LoadProxySettingsFromFile());
    fWebLibCommunicator->InitializeConnections();
    fDataSheets = std::make_unique<TDataSheetLookup>(fWebLibCommunicator.get(), GetDataSheetDownloadFolder());
    // Registers ShowDataSheet as the viewer for data-sheet requests; FormDestroy unregisters it by
    // passing an empty function.
    SetDataSheetViewer([this](const std::string& value) { ShowDataSheet(value); });
    resize(1024, 768);
    // Single-shot: each start reschedules the one pending timeout, so many hand-off signals in a
    // row cause a single call of OpenHandedOffFiles. That call restarts the timer itself while
    // work remains.
    fHandOffTimer = new QTimer(this);
    fHandOffTimer->setSingleShot(true);
    connect(fHandOffTimer, &QTimer::timeout, this, &TMainForm::OpenHandedOffFiles);
    UpdateButtons();
}

void TMainForm::CreateActions() {
    // The caption is translated once here. The object name stays untranslated, so it identifies
    // the action in any language.
    const auto make = [this](const char* name, const char* caption) {
        QAction* a = new QAction(qtr(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // Parts of the program that are not in this version yet are not offered at all: a menu item
    // that only says it does nothing is no use to anyone.
    const auto notYet = [](QAction* a) { a->setVisible(false); };

    FileOpenAction = make("FileOpenAction", N_("Open File"));
    FileOpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpenAction->setIcon(ActionIcon("document-open", QStyle::SP_DialogOpenButton));
    connect(FileOpenAction, &QAction::triggered, this, &TMainForm::FileOpenActionExecute);

    FileCloseAction = make("FileCloseAction", N_("Close"));
    FileCloseAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    FileCloseAction->setIcon(ActionIcon("document-close", QStyle::SP_DialogCloseButton));
    connect(FileCloseAction, &QAction::triggered, this, &TMainForm::FileCloseActionExecute);
    FileExportViewAction = make("FileExportViewAction", N_("Export View..."));
    connect(FileExportViewAction, &QAction::triggered, this, [this] { FileExportActionExecute(false); });
    FileExportDrawingAction = make("FileExportDrawingAction", N_("Export Drawing..."));
    connect(FileExportDrawingAction, &QAction::triggered, this, [this] { FileExportActionExecute(true); });

    FileExitAction = make("FileExitAction", N_("Exit"));
    FileExitAction->setIcon(ActionIcon("application-exit", QStyle::SP_TitleBarCloseButton));
    connect(FileExitAction, &QAction::triggered, this, &QWidget::close);

    ShowDataSheetAction = make("ShowDataSheetAction", N_("Show Datasheet..."));
    connect(ShowDataSheetAction, &QAction::triggered, this, &TMainForm::ShowDataSheetActionExecute);
    PropertiesAction = make("PropertiesAction", N_("Properties..."));
    connect(PropertiesAction, &QAction::triggered, this, &TMainForm::PropertiesActionExecute);

    ViewZoomAllAction = make("ViewZoomAllAction", N_("Zoom All  [Home]"));
    ViewZoomAllAction->setIcon(ActionIcon("zoom-fit-best", QStyle::SP_TitleBarMaxButton));
    connect(ViewZoomAllAction, &QAction::triggered, this, &TMainForm::ViewZoomAllActionExecute);

    ActionPrintPreview = make("ActionPrintPreview", N_("Print preview"));
    ActionPrintPreview->setIcon(ActionIcon("document-print-preview", QStyle::SP_FileDialogContentsView));
    connect(ActionPrintPreview, &QAction::triggered, this, &TMainForm::ActionPrintPreviewExecute);

    OptionsReverseMouseWheelAction =
        make("OptionsReverseMouseWheelAction", N_("Reverse Mouse Wheel Zooming"));
    OptionsReverseMouseWheelAction->setCheckable(true);
    connect(OptionsReverseMouseWheelAction, &QAction::triggered, this,
            &TMainForm::OptionsReverseMouseWheelActionExecute);
    OptionsBlackBackgroundAction = make("OptionsBlackBackgroundAction", N_("Black Background"));
    OptionsBlackBackgroundAction->setCheckable(true);
    connect(OptionsBlackBackgroundAction, &QAction::triggered, this,
            &TMainForm::OptionsBlackBackgroundActionExecute);
    ActionUnits = make("ActionUnits", N_("Imperial units"));
    ActionUnits->setCheckable(true);
    connect(ActionUnits, &QAction::triggered, this, &TMainForm::ActionUnitsExecute);
    ActionDrawMode = make("ActionDrawMode", N_("Draw main groups"));
    connect(ActionDrawMode, &QAction::triggered, this, &TMainForm::ActionDrawModeExecute);
    SearchDataSheetsOnlineAction = make("SearchDataSheetsOnlineAction", N_("Search online for data sheets"));
    SearchDataSheetsOnlineAction->setCheckable(true);
    connect(SearchDataSheetsOnlineAction, &QAction::triggered, this,
            &TMainForm::SearchDataSheetsOnlineActionExecute);
    PathDataSheetsAction = make("PathDataSheetsAction", N_("Path local data sheets..."));
    connect(PathDataSheetsAction, &QAction::triggered, this, &TMainForm::PathDataSheetsActionExecute);
    ProxyServerAction = make("ProxyServerAction", N_("Proxy Server..."));
    connect(ProxyServerAction, &QAction::triggered, this, &TMainForm::ProxyServerActionExecute);
    OptionsLanguageAction = make("OptionsLanguageAction", N_("Language..."));
    // The choice applies from the next start: the language is fixed while the program runs.
    connect(OptionsLanguageAction, &QAction::triggered, this, [this] { TLanguageDlg(this).Execute(); });
    HelpCheckForUpdatesAction = make("HelpCheckForUpdatesAction", N_("Check for Updates..."));
    notYet(HelpCheckForUpdatesAction);
    FindAction = make("FindAction", N_("Find..."));
    FindAction->setShortcut(QKeySequence::Find);
    FindAction->setIcon(ActionIcon("edit-find", QStyle::SP_FileDialogContentsView));
    FindNextAction = make("FindNextAction", N_("Find Next"));
    FindNextAction->setShortcut(QKeySequence(Qt::Key_F3));
    // F3 steps forward through the matches and Shift+F3 steps back, both through FindStep.
    connect(FindNextAction, &QAction::triggered, this, [this] { FindStep(1); });
    FindPreviousAction = make("FindPreviousAction", N_("Find Previous"));
    FindPreviousAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(FindPreviousAction, &QAction::triggered, this, [this] { FindStep(-1); });
    HelpAboutAction = make("HelpAboutAction", N_("About..."));
    HelpAboutAction->setIcon(ActionIcon("help-about", QStyle::SP_MessageBoxInformation));
    connect(HelpAboutAction, &QAction::triggered, this, &TMainForm::HelpAboutActionExecute);
}

void TMainForm::CreateMenusAndBars() {
    QMenu* file = menuBar()->addMenu(qtr("File"));
    file->addAction(FileOpenAction);
    MenuRecentFiles = file->addMenu(qtr("Recent Files"));
    MenuRecentFiles->setObjectName(QStringLiteral("MenuRecentFiles"));
    file->addAction(FileCloseAction);
    MenuPackageDrawings = file->addMenu(qtr("Drawings in the package"));
    MenuPackageDrawings->setObjectName(QStringLiteral("MenuPackageDrawings"));
    file->addSeparator();
    file->addActions({FileExportViewAction, FileExportDrawingAction});
    file->addSeparator();
    file->addAction(FileExitAction);
    QMenu* modify = menuBar()->addMenu(qtr("Modify"));
    modify->addActions({ShowDataSheetAction, PropertiesAction});
    modify->addSeparator();
    modify->addActions({FindAction, FindNextAction, FindPreviousAction});

    // Created before the View menu, which holds its toggle action; the panel stays hidden until
    // the user shows it.
    BOMPanel = new TBOMPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, BOMPanel);
    BOMPanel->hide();
    // Picking a component in the parts list shows it in the drawing through ShowComponent.
    BOMPanel->SetShowComponent([this](TSymbolObject& object) { ShowComponent(object); });
    BOMPanel->toggleViewAction()->setObjectName(QStringLiteral("ViewBOMAction"));
    BOMPanel->toggleViewAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QMenu* view = menuBar()->addMenu(qtr("View"));
    view->addActions({ViewZoomAllAction, ActionPrintPreview, BOMPanel->toggleViewAction()});
    QMenu* options = menuBar()->addMenu(qtr("Options"));
    options->addActions({OptionsReverseMouseWheelAction, OptionsBlackBackgroundAction, ActionUnits,
                         ActionDrawMode, SearchDataSheetsOnlineAction, PathDataSheetsAction});
    options->addSeparator();
    options->addActions({ProxyServerAction, OptionsLanguageAction});
    QMenu* help = menuBar()->addMenu(qtr("Help"));
    help->addActions({HelpCheckForUpdatesAction, HelpAboutAction});

    // The title names the bar in the menu that shows and hides it.
    ToolBarMainForm = addToolBar(qtr("Toolbar"));
    ToolBarMainForm->setObjectName(QStringLiteral("ToolBarMainForm"));
    ToolBarMainForm->setMovable(false);
    ToolBarMainForm->addActions({FileOpenAction, FileCloseAction, ActionPrintPreview});
    ToolBarMainForm->addSeparator();
    ToolBarMainForm->addAction(ViewZoomAllAction);
    fSheetNavigator = new TSheetNavigator(ToolBarMainForm, this);
    // A sheet chosen in the navigator goes to ShowSheet.
    connect(fSheetNavigator, &TSheetNavigator::SheetChosen, this, &TMainForm::ShowSheet);
    ToolBarMainForm->addSeparator();
    EditFind = new QLineEdit(ToolBarMainForm);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setPlaceholderText(qtr("Find component (Ctrl+F)"));
    EditFind->setClearButtonEnabled(true);
    EditFind->setMaximumWidth(220);
    ToolBarMainForm->addWidget(EditFind);
    // Return in the field finds the next match. The Find action only focuses and selects the
    // field; FindStep does the search.
    connect(EditFind, &QLineEdit::returnPressed, this, [this] { FindStep(1); });
    connect(FindAction, &QAction::triggered, this, [this] {
        EditFind->setFocus(Qt::ShortcutFocusReason);
        EditFind->selectAll();
    });
    ToolBarMainForm->addSeparator();
    ToolBarMainForm->addAction(HelpAboutAction);

    PopupMenuPaintBox = new QMenu(this);
    PopupMenuPaintBox->setObjectName(QStringLiteral("PopupMenuPaintBox"));
    PopupMenuPaintBox->addAction(OptionsBlackBackgroundAction);
    PopupMenuPaintBox->addSeparator();
    PopupMenuPaintBox->addActions({ShowDataSheetAction, PropertiesAction});

    // A plain label stretched across the status bar; UpdateButtons and the busy hook write to it.
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1, 1);
}

void TMainForm::CreatePanels() {
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    // Page 0 is the drawing and page 1 the print preview. Only the current page is shown, and
    // PrintPreviewShown and ShowPrintPreview read and switch this layout.
    auto* stack = new QStackedLayout(PanelMain);
    stack->setStackingMode(QStackedLayout::StackOne);

    PanelBackGround = new QFrame(PanelMain);
    PanelBackGround->setObjectName(QStringLiteral("PanelBackGround"));
    PanelBackGround->setFrameStyle(QFrame::Box | QFrame::Plain);
    PanelBackGround->setLineWidth(1);
    PanelBackGround->setAutoFillBackground(true);
    auto* backLayout = new QVBoxLayout(PanelBackGround);
    backLayout->setContentsMargins(4, 4, 4, 4);
    PanelPaintBox = new QWidget(PanelBackGround);
    PanelPaintBox->setObjectName(QStringLiteral("PanelPaintBox"));
    PanelPaintBox->setAutoFillBackground(true);
    backLayout->addWidget(PanelPaintBox);
    auto* boxLayout = new QVBoxLayout(PanelPaintBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    PaintBoxMain = new TPaintBox(*this, PanelPaintBox);
    PaintBoxMain->setObjectName(QStringLiteral("PaintBoxMain"));
    boxLayout->addWidget(PaintBoxMain);
    stack->addWidget(PanelBackGround);

    PanelPrintPreview = new QWidget(PanelMain);
    PanelPrintPreview->setObjectName(QStringLiteral("PanelPrintPreview"));
    auto* previewLayout = new QVBoxLayout(PanelPrintPreview);
    auto* buttons = new QHBoxLayout;
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(qtr(caption), PanelPrintPreview);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    ButtonPrint = button("ButtonPrint", N_("Print..."));
    ButtonPrev = button("ButtonPrev", N_("Prev"));
    ButtonNext = button("ButtonNext", N_("Next"));
    ButtonClosePreview = button("ButtonClose", N_("Close print preview"));
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonPrev);
    buttons->addWidget(ButtonNext);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClosePreview);
    previewLayout->addLayout(buttons);
    // A page that cannot be shown says so above the viewer instead of leaving it blank.
    LabelPreviewProblem = new QLabel(PanelPrintPreview);
    LabelPreviewProblem->setObjectName(QStringLiteral("LabelPreviewProblem"));
    LabelPreviewProblem->setWordWrap(true);
    LabelPreviewProblem->setVisible(false);
    previewLayout->addWidget(LabelPreviewProblem);
    // One document serves all pages: ShowPrintPreviewPage closes it and loads the page asked for.
    fPDFDocument = new QPdfDocument(this);
    fPDFViewer = new QPdfView(PanelPrintPreview);
    fPDFViewer->setObjectName(QStringLiteral("PDFViewer"));
    fPDFViewer->setDocument(fPDFDocument);
    fPDFViewer->setPageMode(QPdfView::PageMode::MultiPage);
    previewLayout->addWidget(fPDFViewer, 1);
    stack->addWidget(PanelPrintPreview);
    // Prev and Next pass the neighbouring index. UpdateButtons disables them at the ends, and
    // ShowPrintPreviewPage turns any index out of range into 0.
    connect(ButtonPrev, &QPushButton::clicked, this,
            [this] { ShowPrintPreviewPage(fCurrentPrintPreviewPDF - 1); });
    connect(ButtonNext, &QPushButton::clicked, this,
            [this] { ShowPrintPreviewPage(fCurrentPrintPreviewPDF + 1); });
    connect(ButtonClosePreview, &QPushButton::clicked, this, &TMainForm::ButtonCloseClick);
    connect(ButtonPrint, &QPushButton::clicked, this, &TMainForm::ButtonPrintClick);

    stack->setCurrentWidget(PanelBackGround);
    setCentralWidget(PanelMain);
    PaintBoxMain->setFocus();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window without a window manager may never be activated: the first showing counts as the
    // first activation. It runs once the window is laid out, so Zoom All fits the real size.
    if (fFirstActivate) QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

// Every activation ends in FormActivate. Only the first does the start-up work; later ones only
// refresh the buttons.
void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() {
    if (fFirstActivate) {
        // Cleared before the work, because both the timer from showEvent and an activation call
        // this, and dialogs shown below can activate the window again. The start-up work must run
        // only once.
        fFirstActivate = false;
        // The cache folder under the user data folder is created before anything else runs.
        ForceFolder(GetUserDataFolder() + "Cache" + PathDelimiter);
        ReadSettings();
        // The default datasheet folder is there from the first start, for the user to fill; a
        // configured folder that is missing (a drive not mounted) is left as it is.
        if (IncludeTrailingPathDelimiter(fDataSheetPath) ==
            IncludeTrailingPathDelimiter(fDefaultDataSheetPath))
            ForceDefaultDataSheetFolder();
        // Said now, while the user can still do something about it, not when the window closes.
        if (std::string error; !TIniFile(GetIniFileName()).CanUpdateFile(&error))
            SettingsCannotBeSaved(error);
        fRecentFiles.Load(GetIniFileName());
        UpdateRecentFilesMenu();
        fDataSheets->SetLocalFolders(fDataSheetPath, GetDataSheetIndexFileName());
        SetSymbolCanvasDPI();
        // Follows ReadSettings because it uses fBlackBackground as just read.
        SetColors();
        // While fFirstActivate was set, CanOpenHandedOffFiles refused hand-offs, so the command
        // line's file opens before any of them.
        if (!fCommandLineFile.empty()) OpenDocumentFile(fCommandLineFile);
        // Files handed over while the window was starting open after its own.
        fHandOffTimer->start(0);
    }
    UpdateButtons();
}

// Undoes FormCreate's registrations first, so nothing calls into the window while it ends. The PDF
// document is closed before DeleteTempDirs because the page it shows may lie in an unpack folder.
void TMainForm::FormDestroy() {
    SetBusyHook(fPreviousBusyHook);
    SetDataSheetViewer({});
    fPDFDocument->close();
    DeleteTempDirs();
    ForceFolder(ExtractFileDir(GetWindowPosIniFileName()));
    fSaveWindow.reset();
    WriteSettings();
    // Stores the shown file's place into fRecentFiles before the list is saved below.
    RememberView();
    std::string error;
    // fRecentFiles is loaded only at the first activation. A window that never got that far skips
    // saving, so the stored list is not replaced by an empty one.
    if (!fFirstActivate && !fRecentFiles.Save(GetIniFileName(), &error))
        std::fprintf(stderr, "korvane-viewer: %s\n", error.c_str());
}

TViewerSettings TMainForm::Settings() const {
    TViewerSettings s;
    s.BlackBackground = fBlackBackground;
    s.ReverseMouseWheel = fReverseMouseWheel;
    s.LastPath = fLastPath;
    s.SearchDataSheetsOnline = fSearchDataSheetsOnline;
    s.DataSheetPath = fDataSheetPath;
    s.MetricUnits = fMetricUnits;
    return s;
}

void TMainForm::ReadSettings() {
    // The current values, which are FormCreate's defaults at the first activation, go in as the
    // starting point, and what Read returns replaces every field.
    const TViewerSettings s = TViewerSettings::Read(Settings(), fDefaultDataSheetPath, GetIniFileName());
    fBlackBackground = s.BlackBackground;
    fReverseMouseWheel = s.ReverseMouseWheel;
    fLastPath = s.LastPath;
    fSearchDataSheetsOnline = s.SearchDataSheetsOnline;
    fDataSheetPath = s.DataSheetPath;
    fMetricUnits = s.MetricUnits;
}

void TMainForm::WriteSettings() {
    std::string error;
    // Errors go only to stderr; in this file WriteSettings runs only from FormDestroy, where no
    // dialog is shown.
    if (!Settings().Write(fDefaultDataSheetPath, GetIniFileName(), &error))
        std::fprintf(stderr, "korvane-viewer: %s\n", error.c_str());
}

void TMainForm::SettingsCannotBeSaved(const std::string& error) {
    std::fprintf(stderr, "korvane-viewer: %s\n", error.c_str());
    // Each failure is logged, but the notice appears only once per run.
    if (fSettingsNoticeShown) return;
    fSettingsNoticeShown = true;
    // Not a modal box: it would run an event loop inside whatever found the problem, and the
    // user may well go on without the settings.
    auto* notice =
        new QMessageBox(QMessageBox::Warning, QString::fromUtf8(ProgramName),
                        QString::fromStdString(FormatText(_("Settings cannot be saved to %s."), {error})),
                        QMessageBox::Ok, this);
    notice->setObjectName(QStringLiteral("SettingsNotice"));
    // Nothing else holds the box, so it deletes itself once closed.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowModality(Qt::NonModal);
    notice->show();
}

void TMainForm::DeleteTempDirs() {
    fTempDirs.DeleteTempDirs();
}

bool TMainForm::StartHandOffServer(const QString& socketPath, QString* errorText) {
    // QFile::encodeName turns the path into the file system's byte form. If Listen fails, this
    // server is destroyed and fHandOffServer stays as it was.
    auto server = std::make_unique<THandOffServer>(QFile::encodeName(socketPath).toStdString());
    if (!server->Listen(errorText)) return false;
    ReceiveHandOffs(std::move(server));
    return true;
}

void TMainForm::ReceiveHandOffs(std::unique_ptr<THandOffServer> server) {
    // Takes ownership. The start after connecting covers requests that arrived before the signal
    // was connected.
    fHandOffServer = std::move(server);
    // The socket's handler only queues; the opens run from the main loop.
    connect(fHandOffServer.get(), &THandOffServer::RequestArrived, fHandOffTimer,
            [this] { fHandOffTimer->start(0); });
    fHandOffTimer->start(0);
}

void TMainForm::HandOffDocument(const std::string& fileName) {
    // Request id 0 marks a file that no one waits on; OpenHandedOffFiles answers only nonzero ids.
    fHandOffQueue.push_back({fileName, 0});
    fHandOffTimer->start(0);
}

bool TMainForm::CanOpenHandedOffFiles() const {
    // Not before the first activation has read the settings and opened the command line's file,
    // and not once the window is closing.
    if (fFirstActivate || !isVisible()) return false;
    // Also refused while an open or a properties dialog is running, while a popup is up, or when
    // OnlyNoticesAreModal returns false.
    return fOpening == 0 && fPropertiesOpen == 0 && QApplication::activePopupWidget() == nullptr &&
           OnlyNoticesAreModal();
}

void TMainForm::OpenHandedOffFiles() {
    // All waiting requests move into fHandOffQueue first, in arrival order, so files from
    // HandOffDocument and from the server share one order.
    if (fHandOffServer)
        while (std::optional<THandOffServer::TRequest> request = fHandOffServer->TakeRequest())
            fHandOffQueue.push_back({std::move(request->FileName), request->Id});
    if (fHandOffQueue.empty()) return;
    // The queue is kept as it is while opening must wait.
    if (!CanOpenHandedOffFiles()) {
        // A dialog with a loop of its own is open, or the window is not ready: look again soon.
        // A window that is closing answers the starts that wait as it ends.
        if (isVisible()) fHandOffTimer->start(HandOffRetryMs);
        return;
    }
    // Only one file is taken per call; the restart at the end lets the event loop run between
    // files.
    const TPendingOpen next = std::move(fHandOffQueue.front());
    fHandOffQueue.pop_front();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    // An empty file name only brings the window forward, and it counts as shown.
    THandOffAnswer answer{true, {}};
    if (!next.FileName.empty()) {
        answer.Reason = OpenDocumentFile(next.FileName);
        // OpenDocumentFile returns an empty text when nothing was refused, and only then does the
        // file count as shown.
        answer.Shown = answer.Reason.empty();
    }
    // As soon as the open has ended: a message box it left open is no reason to keep anyone waiting.
    if (next.RequestId != 0 && fHandOffServer) fHandOffServer->Answer(next.RequestId, answer);
    if (!fHandOffQueue.empty()) fHandOffTimer->start(0);
}

// ---------------------------------------------------------------------------------------------
// Opening files

std::unique_ptr<TSymbolFile> TMainForm::NewDocument() const {
    // The new document gets the message handlers set in FormCreate, assigned from the document
    // shown now.
    auto doc = std::make_unique<TSymbolFile>();
    doc->Messages() = fSymbolFile->Messages();
    return doc;
}

std::string TMainForm::OpenDocumentFile(const std::string& fileName) {
    const TOpening opening(fOpening);
    std::error_code error;
    // A relative name is resolved against the working directory and normalised: "a/../b.x" from
    // "/home/u" becomes "/home/u/b.x". If that fails, the name is used as given.
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(fileName), error);
    const std::string path = error ? fileName : absolute.lexically_normal().string();
    // The drawing is read into a document of its own: the one shown stays whole until the new
    // one is there, also when the open fails half-way (memory running out among others).
    std::unique_ptr<TSymbolFile> doc;
    TOpenResult result;
    try {
        doc = NewDocument();
        TSaveCursor hourglass;
        // The open runs on the fresh document under an hourglass cursor, so a bad_alloc anywhere
        // here leaves fSymbolFile untouched.
        result = ::OpenDocumentFile(*doc, path, fTempDirs);
    } catch (const std::bad_alloc&) {
        doc.reset();
        // Reset to a fresh result first, so nothing of a half-filled result is kept.
        result = TOpenResult();
        result.Status = TOpenStatus::osFailed;
        result.Error = FormatText(_("Not enough memory to open %s."), {path});
    }
    // What the viewer does not open is said and changes nothing, not even the print-preview pages.
    if (result.Status == TOpenStatus::osNotOpened || !IsOpenableFile(path)) {
        ShowErrorMessage(result.Error);
        return result.Error;
    }
    // Pages come only with a packed archive, also one whose drawing failed or is missing; an open
    // that brings neither a drawing nor pages leaves those of the drawing shown.
    if (result.Opened() || !result.PrintPreviewPDFs.empty()) {
        fPrintPreviewPDFs = result.PrintPreviewPDFs;
        fCurrentPrintPreviewPDF = 0;
        // Only a packed diagram's unpack folder is recorded in fUnpackLocation.
        if (GetFileType(path) == ftPackedDiagram) fUnpackLocation = result.UnpackFolder;
    }
    // An archive of print pages alone is opened for its pages, without a word.
    std::string refusal;
    // A failure, or no drawing and no pages, is refused with its message. No drawing with pages is
    // not refused.
    if (result.Status == TOpenStatus::osFailed ||
        (result.Status == TOpenStatus::osNoDrawing && result.PrintPreviewPDFs.empty())) {
        refusal = result.Error;
        ShowErrorMessage(refusal);
    }
    if (result.Opened()) {
        // From here on the previous drawing is only freed, after nothing refers to it any more.
        fSymbolFile.swap(doc);
        try {
            fPackageDrawings = result.PackageDrawings;
            fPackageFolder = result.UnpackFolder;
            ShowOpenedDrawing(result.DrawingFileName, path, true);
        } catch (const std::bad_alloc&) {
            // When showing fails, the previous drawing is freed first to give memory back; then
            // CloseDrawing clears the new one and the view.
            doc.reset();
            CloseDrawing();
            refusal = FormatText(_("Not enough memory to open %s."), {path});
            ShowErrorMessage(refusal);
        }
    }
    // A preview that is already open reloads its page, which may now come from the new archive.
    if (PrintPreviewShown()) ShowPrintPreviewPage(fCurrentPrintPreviewPDF);
    // Runs after fFileName and fPrintPreviewPDFs are set, so only the folders the new state still
    // uses are kept.
    ReleaseUnpackFolders();
    UpdateButtons();
    return refusal;
}

void TMainForm::OpenPackageDrawing(size_t index) {
    // An index out of range does nothing.
    if (index >= fPackageDrawings.size()) return;
    const TOpening opening(fOpening);
    // A copy, because ShowOpenedDrawing may clear fPackageDrawings.
    const std::string drawing = fPackageDrawings[index];
    std::unique_ptr<TSymbolFile> doc;
    std::string failure;
    try {
        doc = NewDocument();
        TSaveCursor hourglass;
        if (!doc->LoadFromFile(drawing, TConnectivityPass::cpFull)) failure = doc->LastError();
    } catch (const std::bad_alloc&) {
        doc.reset();
        failure = FormatText(_("Not enough memory to open %s."), {drawing});
    }
    // A failed load keeps the document shown as it was; only the message appears.
    if (!failure.empty()) {
        ShowErrorMessage(failure);
        return;
    }
    fSymbolFile.swap(doc);
    try {
        // Passing false keeps the package as the opened file and leaves the recent-files list and
        // the print pages alone. It also stops RememberView from storing this drawing's place
        // under the package's name.
        ShowOpenedDrawing(drawing, fOpenedFileName, false);
    } catch (const std::bad_alloc&) {
        doc.reset();
        CloseDrawing();
        ShowErrorMessage(FormatText(_("Not enough memory to open %s."), {drawing}));
    }
    UpdateButtons();
}

void TMainForm::ReleaseUnpackFolders() {
    // A path lies inside a folder when it starts with the folder and the next character is the
    // delimiter: folder "/t/a" holds "/t/a/x" but not "/t/ab/x".
    const auto inside = [](const std::string& path, const std::string& folder) {
        return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
               path[folder.size()] == PathDelimiter;
    };
    std::vector<std::string> inUse;
    // A folder is kept while it holds the drawing shown, any print-preview page or a page being
    // printed; DeleteTempDirsExcept removes the rest.
    for (const std::string& folder : fTempDirs.Folders()) {
        const auto used = [&](const std::string& path) { return inside(path, folder); };
        if (used(fFileName) || std::any_of(fPrintPreviewPDFs.begin(), fPrintPreviewPDFs.end(), used) ||
            std::any_of(fPagesInPrint.begin(), fPagesInPrint.end(), used))
            inUse.push_back(folder);
    }
    fTempDirs.DeleteTempDirsExcept(inUse);
}

void TMainForm::ShowOpenedDrawing(const std::string& drawingFileName, const std::string& openedFileName,
                                  bool asOpened) {
    // Runs before the fields change, so the previous file's view is stored under that file's own
    // name.
    RememberView();
    if (fSymbolFile->CheckFileVersion(ProgramBuild) > 0)
        ShowWarningMessage(FormatText(
            _("This file is saved with %s %s, your version is %s, some data might be lost!"),
            {ProgramName, fSymbolFile->Data().FileVersion, std::string(ProgramYear) + "-" + ProgramBuild}));
    fFileName = drawingFileName;
    fOpenedFileName = openedFileName;
    // A file opened on its own has no package around it.
    if (fOpenedFileName == fFileName) fPackageDrawings.clear();
    fLoadNote =
        fSymbolFile->DamagedRecords() > 0 ? _("Damaged records of this file were left out.") : std::string();
    fSymbolCanvas.fSymbolGroupDrawMode = fSymbolFile->Data().GroupDrawMode;
    // Every new drawing starts on all sheets before the navigator is filled.
    fShownSheet = TSheetNavigator::AllSheets;
    fSheetNavigator->Fill(*fSymbolFile);
    ZoomAll();
    // A drawing with no objects is shown all the same: the previous view must not stay.
    if (fSymbolFile->Symbol().fSymbolObjectList.Count() == 0) DrawSymbolFile();
    // The folder the user opened from: a package's own, not its unpack folder.
    fLastPath = ExtractFileDir(openedFileName);
    CurrentDrawingFolder = ExtractFileDir(drawingFileName);
    fViewIsOpenedFiles = asOpened;
    DrawingChanged();
    // A drawing picked from a package stops here; the recent-files list keeps only files the user
    // opened.
    if (!asOpened) return;
    // A file opened again comes back as it was left: its sheet, zoom and place.
    fRecentFiles.Opened(openedFileName);
    // The stored sheet is selected first, then the stored place is set. The drawing is redrawn
    // only when SetViewPlace returns true.
    if (const TRecentFiles::TEntry* entry = fRecentFiles.Find(openedFileName); entry && entry->View) {
        if (entry->Sheet != TSheetNavigator::AllSheets) fSheetNavigator->Select(entry->Sheet);
        if (SetViewPlace(fSymbolCanvas, *entry->View)) DrawSymbolFile();
    }
    std::string error;
    // A list that cannot be written raises the once-per-run notice.
    if (!fRecentFiles.Save(GetIniFileName(), &error)) SettingsCannotBeSaved(error);
    UpdateRecentFilesMenu();
}

void TMainForm::DrawingChanged() {
    // A new or closed drawing drops the search, so the next FindStep searches again. An empty
    // fFileName gives an empty parts list.
    fFindText.clear();
    fFindMatches.clear();
    fFindIndex = -1;
    BOMPanel->Fill(fFileName.empty() ? std::vector<TBOMRow>() : CollectBOMRows(*fSymbolFile), fMetricUnits);
}

void TMainForm::ShowComponent(TSymbolObject& object) {
    if (PrintPreviewShown()) ShowPrintPreview(false);
    // A component on a sheet that is not shown: the whole drawing, where every sheet is.
    bool onShownSheet = true;
    // Walks from the object up through its owners to the drawing's root. Any hidden object on the
    // way means the component is not on the sheet shown.
    for (TSymbolObject* o = &object; o && o != &fSymbolFile->Symbol(); o = fSymbolFile->Symbol().GetOwner(o))
        onShownSheet = onShownSheet && !o->IsHidden();
    // Only then does the view switch to all sheets; a component that is already visible keeps the
    // current sheet.
    if (fShownSheet != TSheetNavigator::AllSheets && !onShownSheet) {
        fSheetNavigator->Select(TSheetNavigator::AllSheets);
    }
    DrawSelectionMarks(sdmNormal);
    SelectAndZoomTo(*fSymbolFile, fSymbolCanvas, object);
    BOMPanel->MarkComponent(&object);
    DrawSymbolFile();
    UpdateButtons();
}

void TMainForm::FindStep(int step) {
    // Spaces around the text are trimmed before comparing and searching.
    const std::string text = EditFind->text().trimmed().toStdString();
    if (text.empty()) {
        // With no text, the field gets the focus instead.
        FindAction->trigger();
        return;
    }
    if (text != fFindText) {
        fFindText = text;
        fFindMatches = FindComponents(*fSymbolFile, text);
        // The index starts one before the first match for forward steps and on the first match for
        // backward steps, so the first step lands on the first match or on the last.
        fFindIndex = step > 0 ? -1 : 0;
    }
    if (fFindMatches.empty()) {
        StatusBar1->setText(QString::fromStdString(FormatText(_("No component holds \"%s\"."), {text})));
        return;
    }
    const int n = int(fFindMatches.size());
    // Wraps in both directions. With 3 matches, -1 + 1 gives 0, and 0 - 1 gives ((-1 % 3) + 3) % 3
    // = 2; the added n keeps a negative remainder in range.
    fFindIndex = ((fFindIndex + step) % n + n) % n;
    ShowComponent(*fFindMatches[size_t(fFindIndex)]);
    StatusBar1->setText(QString::fromStdString(
        FormatText(_("Match %s of %s: \"%s\""), {std::to_string(fFindIndex + 1), std::to_string(n), text})));
}

void TMainForm::FileExportActionExecute(bool wholeDrawing) {
    const QString pdf = qtr("PDF file (vector)") + QStringLiteral(" (*.pdf)");
    const QString svg = qtr("SVG file (vector)") + QStringLiteral(" (*.svg)");
    const QString png = qtr("PNG picture") + QStringLiteral(" (*.png)");
    // The suggested name is the opened file's stem with ".pdf", placed in the last folder used.
    const std::string base = std::filesystem::path(fOpenedFileName).stem().string();
    QString filter = pdf;
    QString name = QFileDialog::getSaveFileName(
        this, wholeDrawing ? qtr("Export Drawing") : qtr("Export View"),
        QString::fromStdString((std::filesystem::path(fLastPath) / (base + ".pdf")).string()),
        pdf + QStringLiteral(";;") + svg + QStringLiteral(";;") + png, &filter);
    if (name.isEmpty()) return;
    // A name without one of the three extensions gets the chosen filter's.
    if (!ExportFormatOf(name.toStdString()))
        name += filter == svg   ? QStringLiteral(".svg")
                : filter == png ? QStringLiteral(".png")
                                : QStringLiteral(".pdf");
    // FileNameFromDisplay turns the dialog's text back into a file-system name.
    ExportTo(FileNameFromDisplay(name), wholeDrawing);
}

bool TMainForm::ExportTo(const std::string& fileName, bool wholeDrawing) {
    const std::optional<TExportFormat> format = ExportFormatOf(fileName);
    // A name with no known format writes nothing and shows nothing.
    if (!format) return false;
    // A separate canvas on the measuring surface, copied from the view at scale 1, so exporting
    // never moves the view shown.
    TSymbolCanvas canvas(fMeasureSurface.get());
    ScaleViewCanvas(fSymbolCanvas, canvas, 1);
    // A view export keeps the copied view. A drawing export is fitted to all sheets, or only to
    // the sheet shown.
    if (wholeDrawing) {
        if (fShownSheet == TSheetNavigator::AllSheets)
            ZoomCanvasToDrawing(*fSymbolFile, canvas);
        else
            ZoomCanvasToSheet(*fSymbolFile, canvas, fShownSheet);
    }
    std::string error;
    bool written;
    try {
        TSaveCursor hourglass;
        written = ExportDrawing(*fSymbolFile, canvas, fileName, *format, error);
    } catch (const std::bad_alloc&) {
        // Nothing of the file is left; the drawing shown stays as it is.
        written = false;
        error = FormatText(_("Not enough memory to write %s."), {fileName});
    }
    if (!written) ShowErrorMessage(error);
    return written;
}

void TMainForm::RememberView() {
    // Only for files the user opened, not for drawings picked inside a package. The place is
    // stored under the opened name together with the sheet shown.
    if (fViewIsOpenedFiles && !fOpenedFileName.empty())
        fRecentFiles.LeftAt(fOpenedFileName, ViewPlaceOf(fSymbolCanvas), fShownSheet);
}

void TMainForm::UpdateRecentFilesMenu() {
    MenuRecentFiles->clear();
    const auto& entries = fRecentFiles.Entries();
    // An empty list greys out the submenu.
    MenuRecentFiles->menuAction()->setEnabled(!entries.empty());
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString shown = DisplayFileName(entries[i].File);
        // "&1 name": a key for each of the first nine, the folder in the tip.
        QAction* a = MenuRecentFiles->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            DisplayFileName(std::filesystem::path(entries[i].File).filename().string())));
        a->setToolTip(shown);
        a->setStatusTip(shown);
        // The name's own bytes: the text shown may have lost some.
        connect(a, &QAction::triggered, this, [this, file = entries[i].File] { OpenDocumentFile(file); });
    }
    MenuRecentFiles->setToolTipsVisible(true);
}

void TMainForm::FileIsDroppend(const std::vector<std::string>& fileNames) {
    // Any other count opens nothing.
    if (fileNames.size() == 1) OpenDocumentFile(fileNames.front());
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Any drop with URLs is accepted here; what cannot be opened is refused later by
    // OpenDocumentFile.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> names;
    for (const QUrl& url : event->mimeData()->urls())
        names.push_back(FileNameFromUrl(url));
    event->acceptProposedAction();
    // One file opens, more open nothing.
    if (names.size() == 1 && !names.front().empty()) OpenDocumentFile(names.front());
}

// ---------------------------------------------------------------------------------------------
// Actions

void TMainForm::FileOpenActionExecute() {
    // Starts in the folder of the last file opened.
    QFileDialog dialog(this, qtr("Open File"), QString::fromStdString(fLastPath));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The filter list shows only the names, not the mask lists that CaseBlindMask makes.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = OpenDialogFilters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    // Cancel, or no file selected, opens nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    OpenDocumentFile(FileNameFromDisplay(dialog.selectedFiles().front()));
}

void TMainForm::FileCloseActionExecute() {
    CloseDrawing();
}

void TMainForm::CloseDrawing() {
    // The view is stored before the names are cleared. fViewIsOpenedFiles is reset so that no
    // later call stores an empty view under any name.
    RememberView();
    fViewIsOpenedFiles = false;
    fCurrentPrintPreviewPDF = 0;
    // Pages are cleared before the preview is left, so the drawing page comes back and the preview
    // buttons update for no pages.
    fPrintPreviewPDFs.clear();
    ShowPrintPreview(false);
    fSymbolFile->Clear();
    fFileName.clear();
    fOpenedFileName.clear();
    fPackageDrawings.clear();
    fLoadNote.clear();
    fShownSheet = TSheetNavigator::AllSheets;
    fSheetNavigator->Clear();
    DrawingChanged();
    DrawSymbolFile();
    // Runs last, with no drawing and no pages left, so only the folder of a page still being
    // printed remains.
    ReleaseUnpackFolders();
    UpdateButtons();
}

void TMainForm::HelpAboutActionExecute() {
    TAboutDlg about(this);
    about.exec();
}

void TMainForm::PropertiesActionExecute() {
    // The selection is collected before any dialog opens; one dialog runs per selected symbol or
    // border, one after another.
    std::vector<TSymbolObject*> shown;
    for (const auto& o : fSymbolFile->Symbol().fSymbolObjectList)
        if (o->Selected() &&
            (o->fSymbolObjectMainType == somSymbol || o->fSymbolObjectMainType == somIBorder))
            shown.push_back(o.get());
    {
        // The dialogs show objects of this drawing: a drawing handed over meanwhile waits.
        struct TOpenCount {
            int& Count;
            explicit TOpenCount(int& count) : Count(++count) {}
            ~TOpenCount() { --Count; }
        } open(fPropertiesOpen);
        // Each dialog runs its own event loop. fPropertiesOpen stays raised across all of them, so
        // hand-offs wait until the last dialog closes; the restart below then opens them without
        // waiting for the HandOffRetryMs retry.
        for (TSymbolObject* o : shown)
            ExecutePropertiesDialog(this, *o);
    }
    // Files handed over meanwhile open now.
    if (fPropertiesOpen == 0 && !fHandOffQueue.empty()) fHandOffTimer->start(0);
}

void TMainForm::ShowDataSheetActionExecute() {
    const TObjectRefList selected =
        fSymbolFile->Symbol().fSymbolObjectList.CreateListSelectedObjectsNew(TypeSet({soSymbol, soIBorder}));
    // One viewer opens per selected symbol or border that has a data-sheet entry; objects without
    // one are skipped.
    for (TSymbolObject* o : selected) {
        const std::string value = o->fBOMList.DataSheet();
        if (!value.empty()) ShowDataSheet(value);
    }
}

void TMainForm::ShowDataSheet(const std::string& value) {
    // The drawing's folder and the unit choice go with every request, and files found are opened
    // through OpenDocument.
    fDataSheets->ShowDataSheet(value, CurrentDrawingFolder, fMetricUnits, fSearchDataSheetsOnline,
                               [](const std::string& file) { return OpenDocument(file); });
}

void TMainForm::PathDataSheetsActionExecute() {
    std::error_code ec;
    // A folder that no longer exists gives the dialog no starting point.
    const QString start = std::filesystem::is_directory(fDataSheetPath, ec)
                              ? QString::fromStdString(fDataSheetPath)
                              : QString();
    const QString chosen = QFileDialog::getExistingDirectory(this, qtr("Path local data sheets"), start);
    if (chosen.isEmpty()) return;
    // The trailing delimiter lets the path compare equal to the default in FormActivate;
    // ForceFolder creates the folder if needed.
    fDataSheetPath = IncludeTrailingPathDelimiter(FileNameFromDisplay(chosen));
    ForceFolder(fDataSheetPath);
}

void TMainForm::ProxyServerActionExecute() {
    TProxyServerSettingsDlg::ModifyProxyServerSettings(this);
}

void TMainForm::OptionsBlackBackgroundActionExecute() {
    // Each toggle flips the field, and UpdateButtons then sets the checkmark from it.
    fBlackBackground = !fBlackBackground;
    SetColors();
    UpdateButtons();
}

void TMainForm::OptionsReverseMouseWheelActionExecute() {
    fReverseMouseWheel = !fReverseMouseWheel;
    UpdateButtons();
}

void TMainForm::SearchDataSheetsOnlineActionExecute() {
    fSearchDataSheetsOnline = !fSearchDataSheetsOnline;
    UpdateButtons();
}

void TMainForm::ActionUnitsExecute() {
    // Checked means imperial, so the field flips against the checkmark. The parts list is refilled
    // to show the new units.
    fMetricUnits = !fMetricUnits;
    fSymbolCanvas.fDisplayUnits.SetDisplayUnits(fMetricUnits, fMetricUnits, fMetricUnits, fMetricUnits,
                                                fMetricUnits);
    BOMPanel->Fill(fFileName.empty() ? std::vector<TBOMRow>() : CollectBOMRows(*fSymbolFile), fMetricUnits);
    UpdateButtons();
}

void TMainForm::ActionDrawModeExecute() {
    // Steps through the four modes and wraps from the last back to the first.
    fSymbolCanvas.fSymbolGroupDrawMode = TSymbolGroupDrawMode((fSymbolCanvas.fSymbolGroupDrawMode + 1) % 4);
    DrawSymbolFile();
}

void TMainForm::ActionPrintPreviewExecute() {
    ShowPrintPreview(true);
}

void TMainForm::ButtonCloseClick() {
    ShowPrintPreview(false);
}

bool TMainForm::PrintPreviewShown() const {
    // The preview is shown exactly when the stack's current page is the preview panel.
    return static_cast<QStackedLayout*>(PanelMain->layout())->currentWidget() == PanelPrintPreview;
}

void TMainForm::ShowPrintPreview(bool value) {
    auto* stack = static_cast<QStackedLayout*>(PanelMain->layout());
    if (value) {
        ResetPanBitmap();
        stack->setCurrentWidget(PanelPrintPreview);
        ShowPrintPreviewPage(fCurrentPrintPreviewPDF);
    } else {
        stack->setCurrentWidget(PanelBackGround);
        // Focus goes back to the drawing so that keys reach it.
        PaintBoxMain->setFocus();
    }
    UpdateButtons();
}

void TMainForm::ShowPrintPreviewPage(int index) {
    // Closed first, so a page that fails to load leaves an empty viewer rather than the previous
    // page.
    fPDFDocument->close();
    LabelPreviewProblem->setVisible(false);
    // An index out of range loads nothing and resets to 0; with no pages this is the normal case.
    if (index < 0 || index >= int(fPrintPreviewPDFs.size())) {
        fCurrentPrintPreviewPDF = 0;
    } else {
        fCurrentPrintPreviewPDF = index;
        const std::string& file = fPrintPreviewPDFs[size_t(index)];
        if (fPDFDocument->load(QString::fromStdString(file)) != QPdfDocument::Error::None) {
            LabelPreviewProblem->setText(
                qtr("This page cannot be shown: the file is damaged or not a PDF file.") + QLatin1Char(' ') +
                QString::fromStdString(std::filesystem::path(file).filename().string()));
            LabelPreviewProblem->setVisible(true);
        }
    }
    UpdateButtons();
}

void TMainForm::ButtonPrintClick() {
    // Nothing is printed without a valid page.
    if (fCurrentPrintPreviewPDF < 0 || fCurrentPrintPreviewPDF >= int(fPrintPreviewPDFs.size())) return;
    // The print dialog runs an event loop, and a drawing opened meanwhile (handed over by another
    // start) must not take away the folder of the page being printed.
    const std::string page = fPrintPreviewPDFs[size_t(fCurrentPrintPreviewPDF)];
    // While the page is listed in fPagesInPrint, ReleaseUnpackFolders keeps its folder.
    fPagesInPrint.push_back(page);
    try {
        TPDFPrint::PrintWithDialog(QString::fromStdString(page), QString(), this, smShrinkIfNeeded);
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what());
    }
    // Removes only one entry, so a nested print of the same page keeps its own.
    fPagesInPrint.erase(std::find(fPagesInPrint.begin(), fPagesInPrint.end(), page));
    // Folders given up meanwhile by a new open, possibly this page's own, are deleted now.
    ReleaseUnpackFolders();
}

// Brings every checkmark, enabled state, the title, the status line and the package menu in line
// with the fields; called after each change.
void TMainForm::UpdateButtons() {
    OptionsReverseMouseWheelAction->setChecked(fReverseMouseWheel);
    OptionsBlackBackgroundAction->setChecked(fBlackBackground);
    SearchDataSheetsOnlineAction->setChecked(fSearchDataSheetsOnline);
    // Checked for imperial units.
    ActionUnits->setChecked(!fMetricUnits);
    fSymbolCanvas.fDisplayUnits.SetDisplayUnits(fMetricUnits, fMetricUnits, fMetricUnits, fMetricUnits,
                                                fMetricUnits);
    if (StatusBar1) StatusBar1->setText(StatusLine());
    UpdateTitle();
    UpdatePackageDrawingsMenu();
    PropertiesAction->setEnabled(DrawingHasSelection(*fSymbolFile));
    // Data sheets follow the same rule as properties: a symbol or border must be selected.
    ShowDataSheetAction->setEnabled(PropertiesAction->isEnabled());
    FileExportViewAction->setEnabled(!fFileName.empty());
    FileExportDrawingAction->setEnabled(!fFileName.empty());
    ActionPrintPreview->setEnabled(!fPrintPreviewPDFs.empty());
    ButtonPrint->setEnabled(fCurrentPrintPreviewPDF >= 0 &&
                            fCurrentPrintPreviewPDF < int(fPrintPreviewPDFs.size()));
    const int pages = int(fPrintPreviewPDFs.size());
    // With three pages and the last one shown, index 2, Next is disabled and Prev enabled. With a
    // single page, both buttons are hidden.
    ButtonPrev->setVisible(pages >= 2);
    ButtonNext->setVisible(pages >= 2);
    ButtonNext->setEnabled(fCurrentPrintPreviewPDF < pages - 1);
    ButtonPrev->setEnabled(fCurrentPrintPreviewPDF > 0);
    ActionDrawMode->setText(qtr("Draw") + QLatin1Char(' ') +
                            qtr(DrawModeName(fSymbolCanvas.fSymbolGroupDrawMode)));
}

QString TMainForm::StatusLine() const {
    QString line = QString::fromStdString(fOpenedFileName);
    // A drawing picked inside a package adds its own name, as in "/p/pack.zip: b.x".
    if (!fPackageDrawings.empty() && fFileName != fOpenedFileName)
        line += QStringLiteral(": ") +
                QString::fromStdString(std::filesystem::path(fFileName).filename().string());
    const QString sheet = fSheetNavigator ? fSheetNavigator->StatusText() : QString();
    if (!sheet.isEmpty()) line += QStringLiteral("  -  ") + sheet;
    // The sheet text and the load note each follow after a dash separator.
    if (!fLoadNote.empty()) line += QStringLiteral("  -  ") + QString::fromStdString(fLoadNote);
    return line;
}

void TMainForm::UpdateTitle() {
    if (fOpenedFileName.empty()) {
        setWindowTitle(QString::fromUtf8(ProgramName));
        return;
    }
    // For a package drawing the title reads like "pack.zip (b.x) - " followed by the program name.
    // With no file open, only the program name is shown.
    QString name = QString::fromStdString(std::filesystem::path(fOpenedFileName).filename().string());
    if (!fPackageDrawings.empty() && fFileName != fOpenedFileName)
        name += QStringLiteral(" (") +
                QString::fromStdString(std::filesystem::path(fFileName).filename().string()) +
                QLatin1Char(')');
    setWindowTitle(name + QStringLiteral(" - ") + QString::fromUtf8(ProgramName));
}

void TMainForm::UpdatePackageDrawingsMenu() {
    MenuPackageDrawings->clear();
    // A package of one drawing has nothing to choose from.
    MenuPackageDrawings->menuAction()->setVisible(fPackageDrawings.size() > 1);
    // Entries are shown relative to the package folder, the drawing shown is checked, and each
    // action keeps its index for OpenPackageDrawing.
    for (size_t i = 0; i < fPackageDrawings.size(); ++i) {
        const std::filesystem::path relative =
            std::filesystem::path(fPackageDrawings[i]).lexically_relative(fPackageFolder);
        QAction* a = MenuPackageDrawings->addAction(QString::fromStdString(relative.string()));
        a->setCheckable(true);
        a->setChecked(fPackageDrawings[i] == fFileName);
        connect(a, &QAction::triggered, this, [this, i] { OpenPackageDrawing(i); });
    }
}

// Reads back the label as it stands, including any progress text.
QString TMainForm::StatusText() const {
    return StatusBar1->text();
}
