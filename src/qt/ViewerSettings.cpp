/*
 * Reads and writes the viewer's options as keys of section "Main" in an INI file through TIniFile.
 * Read starts from a copy of Defaults and lets each stored key replace its field. Write holds a
 * TIniFileLock on the same file while it sets every key, and its result is what UpdateFile
 * reports.
 */
#include "qt/ViewerSettings.h"

#include <QLocale>
#include <QString>

#include "platform/IniFiles.h"

namespace {
const char Section[] = "Main";
}

bool LocaleUsesUSMeasurement() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
}

TViewerSettings TViewerSettings::Read(const TViewerSettings& defaults,
                                      const std::string& defaultDataSheetPath, const std::string& fileName) {
    const TIniFile ini(fileName);
    TViewerSettings s = defaults;
    s.BlackBackground = ini.ReadBool(Section, "BlackBackground", defaults.BlackBackground);
    s.ReverseMouseWheel = ini.ReadBool(Section, "ReverseMouseWheel", defaults.ReverseMouseWheel);
    s.LastPath = ini.ReadString(Section, "LastPath", defaults.LastPath);
    s.SearchDataSheetsOnline =
        ini.ReadBool(Section, "SearchDataSheetsOnline", defaults.SearchDataSheetsOnline);
    // Read with an empty default instead of defaults.DataSheetPath, so a missing key and a stored
    // empty value both end up as DefaultDataSheetPath at the step below; the field in Defaults is
    // never used.
    s.DataSheetPath = ini.ReadString(Section, "DataSheetPath", "");
    // The stored key is "Units", not the field's name; without it the locale decides, so a user in
    // a U.S. locale starts with MetricUnits false whatever Defaults says.
    s.MetricUnits = ini.ReadBool(Section, "Units", !LocaleUsesUSMeasurement());
    if (s.DataSheetPath.empty()) s.DataSheetPath = defaultDataSheetPath;
    return s;
}

bool TViewerSettings::Write(const std::string& defaultDataSheetPath, const std::string& fileName,
                            std::string* errorText) const {
    const TIniFileLock lock(fileName);
    TIniFile ini(fileName);
    ini.WriteBool(Section, "BlackBackground", BlackBackground);
    ini.WriteBool(Section, "ReverseMouseWheel", ReverseMouseWheel);
    ini.WriteString(Section, "LastPath", LastPath);
    ini.WriteBool(Section, "SearchDataSheetsOnline", SearchDataSheetsOnline);
    ini.WriteBool(Section, "Units", MetricUnits);
    // The default folder is stored as empty, so that it follows whoever runs the program.
    const bool isDefault =
        QString::fromStdString(DataSheetPath)
            .compare(QString::fromStdString(defaultDataSheetPath), Qt::CaseInsensitive) == 0;
    // For example, DataSheetPath "C:\Data" and a default of "c:\data" compare equal ignoring case,
    // so "" is written and a later Read maps it back to the DefaultDataSheetPath that reader
    // passes in.
    ini.WriteString(Section, "DataSheetPath", isDefault ? std::string() : DataSheetPath);
    return ini.UpdateFile(errorText);
}
