/*
 * Lets the user pick the interface language from the catalogs that CatalogLanguages finds in a
 * locale folder, and stores the code under Main/Language in the settings file. The constructor
 * fills the list, showEvent preselects a row, accept writes the chosen row, and Execute reports
 * whether the stored choice changed. The built-in language is written as an empty value, and an
 * empty or missing value reads back as the built-in one. ApplyStoredLanguage asks at start when
 * the key is absent, then loads whatever is stored.
 */
#include "shell/LanguageDialog.h"

#include "base/Translate.h"
#include "platform/IniFiles.h"
#include "qt/QtTranslate.h"
#include "shell/TranslateForms.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>

namespace {
const char Section[] = "Main";
const char Key[] = "Language";
} // namespace

TLanguageDlg::TLanguageDlg(QWidget* parent, std::string localeFolder)
    : QDialog(parent), fIniFileName(GetIniFileName()) {
    setObjectName(QStringLiteral("LanguageDlg"));
    // Shown before any language is chosen, so it stays as it is.
    setWindowTitle(QStringLiteral("Select language:"));
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const std::string& code : CatalogLanguages(localeFolder))
        ListBox1->addItem(QString::fromStdString(code));
    layout->addWidget(ListBox1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(ToDPI(this, 260), ToDPI(this, 240));
}

// Tests only whether the key exists, so a stored empty value, meaning the built-in language,
// counts as a choice already made.
bool TLanguageDlg::LanguageIsSet(const std::string& iniFileName) {
    return TIniFile(iniFileName).ValueExists(Section, Key);
}

std::string TLanguageDlg::GetLanguageFromIni(const std::string& iniFileName) {
    const std::string code = TIniFile(iniFileName).ReadString(Section, Key, "");
    return code.empty() ? std::string(BuiltInLanguage) : code;
}

bool TLanguageDlg::SetLanguageToIni(const std::string& language, const std::string& iniFileName,
                                    std::string* errorText) {
    const TIniFileLock lock(iniFileName);
    TIniFile ini(iniFileName);
    ini.WriteString(Section, Key, language == BuiltInLanguage ? std::string() : language);
    return ini.UpdateFile(errorText);
}

std::string TLanguageDlg::LanguageCode() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    return item ? item->text().toStdString() : std::string(BuiltInLanguage);
}

void TLanguageDlg::showEvent(QShowEvent* event) {
    // Execute sets the stored code first; a dialog shown without it falls back to the language now
    // in use.
    if (fLanguageCode.empty()) fLanguageCode = CurrentLanguage();
    const auto found = ListBox1->findItems(QString::fromStdString(fLanguageCode), Qt::MatchExactly);
    // A code with no row in the list, such as one whose catalog is gone, selects the first row.
    ListBox1->setCurrentRow(found.isEmpty() ? 0 : ListBox1->row(found.first()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TLanguageDlg::accept() {
    std::string error;
    // A write that fails is reported only on stderr, and the dialog still closes as accepted.
    if (!SetLanguageToIni(LanguageCode(), fIniFileName, &error))
        std::fprintf(stderr, "korvane-viewer: %s\n", error.c_str());
    QDialog::accept();
}

bool TLanguageDlg::Execute() {
    const std::string stored = GetLanguageFromIni(fIniFileName);
    fLanguageCode = stored;
    if (exec() != QDialog::Accepted) return false;
    // Accepting the stored code again returns false, even though accept has written it once more.
    return LanguageCode() != stored;
}

void ApplyStoredLanguage(bool askWhenUnset) {
    // The dialog's outcome is not checked. On Cancel nothing is written, so GetLanguageFromIni
    // gives the built-in language and the question comes again at the next start.
    if (askWhenUnset && !TLanguageDlg::LanguageIsSet()) {
        TLanguageDlg dialog;
        dialog.exec();
    }
    UseLanguage(GetLocaleFolder(), TLanguageDlg::GetLanguageFromIni());
}
