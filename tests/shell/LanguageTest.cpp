// The language: asked at the first start, stored in the settings file, applied before the first
// window. And every text the windows show is in the catalog template, so none can be left out of
// a translation unnoticed.
#include "shell/LanguageDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "base/Translate.h"
#include "model/BOM.h"
#include "objects/SheetObjects.h"
#include "platform/MessageBox.h"
#include "platform/QUAVGlobs.h"
#include "qt/QtTranslate.h"
#include "shell/AboutBox.h"
#include "shell/MainForm.h"
#include "shell/PropertiesDialogs.h"
#include "shell/ProxyServerSettingsDialog.h"
#include "support/Records.h"
#include "support/TempFiles.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

// TearDown goes back to the built-in language with no catalog folder. Without it, a test that
// switched to German would leave the later tests translated.
class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { UseLanguage("", BuiltInLanguage); }

    // Runs Dialog's Execute, doing Act while it is shown; returns Execute's result.
    static bool ExecuteWith(TLanguageDlg& dialog, const std::function<void(TLanguageDlg&)>& act) {
        // The single shot is queued before Execute starts its modal loop, so it fires inside that
        // loop while the dialog is shown. Giving the dialog as context drops the shot if the
        // dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        return dialog.Execute();
    }
    // Finds the single row whose text is exactly Code, makes it the current row, then accepts,
    // which ends Execute's loop.
    static void Choose(TLanguageDlg& dialog, const char* code) {
        const auto items = dialog.ListBox1->findItems(QString::fromLatin1(code), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << code;
        dialog.ListBox1->setCurrentItem(items.first());
        dialog.accept();
    }
    // Collects the language codes in list order, so they can be compared with ElementsAre.
    static std::vector<std::string> Listed(const TLanguageDlg& dialog) {
        std::vector<std::string> codes;
        for (int i = 0; i < dialog.ListBox1->count(); ++i)
            codes.push_back(dialog.ListBox1->item(i)->text().toStdString());
        return codes;
    }
};

// Before any choice is made, the settings hold no language and reading it falls back to en. The
// build's catalog folder offers en first, then de and fr.
TEST_F(LanguageTest, FirstStartListsTheCatalogsAndOnlyConfirmingStoresAChoice) {
    EXPECT_FALSE(TLanguageDlg::LanguageIsSet());
    EXPECT_EQ(TLanguageDlg::GetLanguageFromIni(), "en");
    TLanguageDlg built(nullptr, KORVANE_BUILD_LOCALE_DIR);
    EXPECT_THAT(Listed(built), ElementsAre("en", "de", "fr"));

    // No catalogs installed: English alone. Cancelling stores nothing, so the next start asks again.
    TTempDir noCatalogs;
    // An empty temporary folder as the catalog folder leaves only the built-in en.
    TLanguageDlg dialog(nullptr, noCatalogs.Path().string());
    EXPECT_THAT(Listed(dialog), ElementsAre("en"));
    // reject makes Execute return false and store nothing; the settings file is not even created.
    EXPECT_FALSE(ExecuteWith(dialog, [](TLanguageDlg& d) { d.reject(); }));
    EXPECT_FALSE(TLanguageDlg::LanguageIsSet());
    EXPECT_FALSE(fs::exists(GetIniFileName()));

    // Confirming English stores it as an empty value, and that counts as chosen.
    EXPECT_FALSE(ExecuteWith(dialog, [](TLanguageDlg& d) { Choose(d, "en"); }));
    // Execute returned false above although the user confirmed. Its result tells whether the
    // language changed, and en was already the one in use.
    EXPECT_TRUE(TLanguageDlg::LanguageIsSet());
    EXPECT_EQ(TLanguageDlg::GetLanguageFromIni(), "en");
    // The stored line is checked raw: section [Main], with the Language key followed by nothing
    // after the equals sign.
    EXPECT_NE(ReadWholeFile(GetIniFileName()).find("[Main]\nLanguage=\n"), std::string::npos)
        << ReadWholeFile(GetIniFileName());
}

// The stored de becomes the current row when Execute opens. Accepting it unchanged returns false;
// choosing fr returns true and stores fr.
TEST_F(LanguageTest, ExecutePreselectsTheStoredLanguageAndTellsWhetherItChanged) {
    ASSERT_TRUE(TLanguageDlg::SetLanguageToIni("de"));
    TLanguageDlg dialog(nullptr, KORVANE_BUILD_LOCALE_DIR);
    std::string preselected;
    EXPECT_FALSE(ExecuteWith(dialog, [&](TLanguageDlg& d) {
        preselected = d.LanguageCode();
        d.accept();
    }));
    EXPECT_EQ(preselected, "de");
    EXPECT_TRUE(ExecuteWith(dialog, [](TLanguageDlg& d) { Choose(d, "fr"); }));
    EXPECT_EQ(TLanguageDlg::GetLanguageFromIni(), "fr");
    // The other settings of the file stay as they were.
    TLanguageDlg::SetLanguageToIni("de");
    // A key appended by hand after the language was stored must still be in the file after en is
    // stored.
    std::ofstream(GetIniFileName(), std::ios::app) << "BlackBackground=1\n";
    EXPECT_TRUE(ExecuteWith(dialog, [](TLanguageDlg& d) { Choose(d, "en"); }));
    EXPECT_NE(ReadWholeFile(GetIniFileName()).find("BlackBackground=1"), std::string::npos);
}

// pt_br has no catalog in the build folder. Applying it falls back to en with untranslated texts.
// The dialog then preselects en, and cancelling leaves the stored pt_br as it was.
TEST_F(LanguageTest, AStoredLanguageWhoseCatalogWasRemovedRunsUntranslated) {
    ASSERT_TRUE(TLanguageDlg::SetLanguageToIni("pt_br"));
    ApplyStoredLanguage(false);
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(_("Open File"), "Open File");
    TLanguageDlg dialog(nullptr, KORVANE_BUILD_LOCALE_DIR);
    std::string preselected;
    ExecuteWith(dialog, [&](TLanguageDlg& d) {
        preselected = d.LanguageCode();
        d.reject();
    });
    EXPECT_EQ(preselected, "en");
    EXPECT_EQ(TLanguageDlg::GetLanguageFromIni(), "pt_br") << "cancelled: the stored choice stays";
}

// Switches to de from the build catalogs and opens the main window with messages recorded instead
// of shown. The test then reads menu, dialog and message texts.
TEST_F(LanguageTest, GermanWindowMenusDialogsAndMessages) {
    ASSERT_TRUE(UseLanguage(KORVANE_BUILD_LOCALE_DIR, "de"));
    TRecordingMessageBoxes boxes;
    TScopedMessageBoxes useBoxes(boxes);
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();

    QStringList menus;
    for (QAction* a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Datei", "Ändern", "Ansicht", "Optionen", "Hilfe"}));
    EXPECT_EQ(form.FileOpenAction->text(), QStringLiteral("Datei öffnen"));
    EXPECT_EQ(form.OptionsLanguageAction->text(), QStringLiteral("Sprache..."));

    TProxyServerSettingsDlg proxy(&form);
    EXPECT_EQ(proxy.windowTitle(), QStringLiteral("Proxyserver-Einstellungen"));
    EXPECT_EQ(proxy.CheckBoxBasicAuthentication->text(), QStringLiteral("Basic-Authentifizierung"));

    // A file that does not exist gives exactly one recorded message, so its translated wording can
    // be matched.
    form.OpenDocumentFile("/nonexistent/plan.kdf");
    ASSERT_EQ(boxes.Messages.size(), 1u);
    EXPECT_THAT(boxes.Messages[0].Text, ::testing::HasSubstr("existiert nicht"));

    // Qt's own buttons and dialogs follow, from Qt's translations.
    std::unique_ptr<QTranslator> qtTexts(InstallQtOwnTranslations(*qApp));
    // Qt's own catalogs come from the Qt installation; without its German files, the check stops
    // here.
    ASSERT_NE(qtTexts, nullptr) << "Qt's German translations are not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
    // Removed again so that Qt's own texts do not stay German in later tests. The unique_ptr then
    // deletes the translator.
    QCoreApplication::removeTranslator(qtTexts.get());
}

// ---------------------------------------------------------------------------------------------
// Every text on the screen comes from the template

std::string Unescape(const std::string& s) {
    // Undoes the escapes of a catalog string. \n and \t become their control characters, and any
    // other escaped character stands for itself, so \" gives ". A backslash at the very end is
    // kept as it is.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Gathers every msgid of the template. A line starting with msgid opens an id, the quoted lines
// that follow are appended to it, and the first other line, such as msgstr, closes it. An empty
// id, as in the header entry, is left out.
std::set<std::string> TemplateTexts() {
    std::ifstream in(KORVANE_PO_DIR "/default.pot");
    std::set<std::string> ids;
    std::string line, id;
    bool inId = false;
    // Matches a quoted line with or without the msgid prefix and captures the text between the
    // outer quotes.
    const std::regex quoted("^(?:msgid )?\"(.*)\"$");
    while (std::getline(in, line)) {
        std::smatch m;
        // rfind at position 0 works as a prefix test, so only lines beginning with msgid start an
        // id.
        if (line.rfind("msgid ", 0) == 0 && std::regex_match(line, m, quoted)) {
            id = Unescape(m[1]);
            inId = true;
        } else if (inId && std::regex_match(line, m, quoted)) {
            id += Unescape(m[1]);
        } else if (inId) {
            if (!id.empty()) ids.insert(id);
            inId = false;
        }
    }
    return ids;
}

// Whether Text is Format with each "%s" filled by some text.
bool FillsFormat(const std::string& format, const std::string& text) {
    // Only the first %s is handled at this level; the rest of the format is matched recursively
    // against each possible remainder of Text. end starts one past the hole, so %s must stand for
    // at least one character. For example, with format "Open %s now" and text "Open a.kdf now",
    // the prefix "Open " matches, and " now" is matched once "a.kdf" has been taken.
    const size_t hole = format.find("%s");
    if (hole == std::string::npos) return format == text;
    if (text.compare(0, hole, format, 0, hole) != 0) return false;
    for (size_t end = hole + 1; end <= text.size(); ++end)
        if (FillsFormat(format.substr(hole + 2), text.substr(end))) return true;
    return false;
}

// A text is covered when it is a template text, one with ":" added or "..." left out (as tool
// buttons show their actions), a template format filled in, or two covered texts joined by a blank
// (texts the program puts together piece by piece).
bool Covered(const std::set<std::string>& ids, const std::string& text, int depth = 0) {
    // Accepts the exact id, the id with the "..." that tool buttons leave out, or the id plus the
    // ":" that labels add. A text that is only ":" is not reduced to an empty id.
    if (ids.count(text) || ids.count(text + "...") ||
        (text.size() > 1 && text.back() == ':' && ids.count(text.substr(0, text.size() - 1))))
        return true;
    for (const std::string& id : ids)
        if (id.find("%s") != std::string::npos && FillsFormat(id, text)) return true;
    // Splitting stops at depth 2. A text can therefore be split into at most four covered pieces,
    // which keeps the search small.
    if (depth > 1) return false;
    // Each blank in turn is tried as the split point, and both halves must be covered.
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1))
        if (Covered(ids, text.substr(0, blank), depth + 1) && Covered(ids, text.substr(blank + 1), depth + 1))
            return true;
    return false;
}

// Every caption a user can read on Root and its children: actions, menus, buttons, labels,
// group titles, list headers and the window title.
std::vector<std::string> ShownTexts(QWidget& root) {
    // Collects captions from every child whether shown or not, except separators and invisible
    // actions. The window title comes first.
    std::vector<QString> texts{root.windowTitle()};
    for (QAction* a : root.findChildren<QAction*>())
        if (!a->isSeparator() && a->isVisible()) texts.push_back(a->text());
    for (QMenu* m : root.findChildren<QMenu*>())
        texts.push_back(m->title());
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>())
        texts.push_back(b->text());
    for (QLabel* l : root.findChildren<QLabel*>())
        if (l->textFormat() != Qt::RichText) texts.push_back(l->text());
    for (QGroupBox* g : root.findChildren<QGroupBox*>())
        texts.push_back(g->title());
    for (QTreeWidget* t : root.findChildren<QTreeWidget*>())
        for (int c = 0; c < t->columnCount(); ++c)
            texts.push_back(t->headerItem()->text(c));
    std::vector<std::string> out;
    for (const QString& t : texts) {
        // Mnemonic ampersands are removed and blanks trimmed, because the template holds the texts
        // without them.
        const QString plain = QString(t).remove(QLatin1Char('&')).trimmed();
        // Data, unit symbols and the program's own name are no texts to translate.
        QStringList notTexts{QString::fromUtf8(ProgramName), QString::fromStdString(GetProgramVersionText())};
        // Unit symbols of both systems for each kind, together with the program name and the
        // version text, are compared whole and skipped.
        for (const TUnitKind kind :
             {TUnitKind::Size, TUnitKind::Pressure, TUnitKind::Flow, TUnitKind::Weight})
            notTexts << QString::fromStdString(UnitText(kind, true))
                     << QString::fromStdString(UnitText(kind, false));
        // Only captions with at least two letters in a row count as texts. Numbers, single letters
        // and symbols pass unchecked.
        if (plain.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))) && !notTexts.contains(plain))
            out.push_back(plain.toStdString());
    }
    return out;
}

// A record in the format ReadSymbol reads, with CR LF line ends and a second point at (100, 50).
const char* const IBorderRecord = "IBorder:\r\n  Point2X=100\r\n  Point2Y=50\r\nEndIBorder.\r\n";

// Builds the main window and every dialog it offers, including both properties dialogs on objects
// read from records. Every caption shown in them is then looked up in the template.
TEST(TranslatedTexts, EveryTextOfTheWindowAndItsDialogsIsInTheTemplate) {
    const std::set<std::string> ids = TemplateTexts();
    // A lower bound on the template's size catches a template that failed to open. Without it, ids
    // would be empty and every text would fail with a misleading message.
    ASSERT_GT(ids.size(), 100u);
    TMainForm form;
    TProxyServerSettingsDlg proxy(&form);
    TAboutDlg about(&form);
    TLicenceDlg licence(&form);
    auto component =
        ReadSymbol("Symbol:\r\n  Handle=5\r\n  Bom:\r\n    ArticleCode=DV06\r\n  EndBom.\r\nEnd.\r\n");
    // The record's first object must be the type the dialog takes; dynamic_cast returns null for
    // any other type.
    auto* valve = dynamic_cast<TSymbolObjectSymbol*>(component->fSymbolObjectList.SymbolObjects(0));
    ASSERT_NE(valve, nullptr);
    TSymbolObjectSymbolViewPropertiesDlg properties(&form, *valve);
    auto border = ReadSymbol(IBorderRecord);
    auto* iborder = dynamic_cast<TSymbolObjectIBorder*>(border->fSymbolObjectList.SymbolObjects(0));
    ASSERT_NE(iborder, nullptr);
    TSymbolObjectIBorderViewPropertiesDlg borderDialog(&form, *iborder);

    size_t checked = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{&form, &proxy, &about, &licence, &properties, &borderDialog}) {
        for (const std::string& text : ShownTexts(*w)) {
            ++checked;
            EXPECT_TRUE(Covered(ids, text))
                << w->objectName().toStdString() << ": \"" << text << "\" is not in the catalog template";
        }
    }
    // A lower bound on the number of captions checked, so that finding no captions at all cannot
    // pass.
    EXPECT_GT(checked, 80u);
}

} // namespace
