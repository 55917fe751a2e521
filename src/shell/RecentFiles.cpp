/*
 * Keeps the recent-files list in memory and moves it to and from one settings section with the
 * numbered keys File, View and Opened. Read rebuilds the list from the file, while Opened and
 * LeftAt change entries in memory and mark them Changed. Save re-reads the file, merges the two
 * lists, sorts them by opening time, trims the result to MaxFiles and rewrites the section.
 * Changed flags are cleared only after the file is written, so a failed save keeps them for the
 * next attempt.
 */
#include "shell/RecentFiles.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/IniFiles.h"

namespace {

const char Section[] = "RecentFiles";

std::string ViewText(const TRecentFiles::TEntry& e) {
    if (!e.View) return {};
    char zoom[32];
    // With 17 significant digits the zoom reads back as the same double.
    std::snprintf(zoom, sizeof zoom, "%.17g", e.View->Zoom);
    return std::string(zoom) + " " + std::to_string(e.View->Centre.X) + " " +
           std::to_string(e.View->Centre.Y) + " " + std::to_string(e.Sheet);
}

// "zoom x y sheet"; anything else, or a zoom the view cannot take, is no view.
bool ParseView(const std::string& text, TRecentFiles::TEntry& e) {
    std::istringstream in(text);
    // The classic locale makes '.' the decimal point whatever the global C++ locale is.
    in.imbue(std::locale::classic());
    double zoom;
    long long x, y, sheet;
    // Missing or non-numeric fields fail, and the entry is left as it was. For example, "2.5 100
    // -40 -1" gives zoom 2.5, centre (100, -40) and all sheets.
    if (!(in >> zoom >> x >> y >> sheet) || !std::isfinite(zoom) || zoom < MinViewZoom || zoom > MaxViewZoom)
        return false;
    const auto fits = [](long long v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // -1 is the lowest sheet accepted because it means all sheets; coordinates must fit in int32.
    if (!fits(x) || !fits(y) || sheet < -1 || sheet > INT32_MAX) return false;
    e.View = TViewPlace{zoom, TPoint(int32_t(x), int32_t(y))};
    e.Sheet = int32_t(sheet);
    return true;
}

} // namespace

void TRecentFiles::Load(const std::string& iniFileName) {
    Read(TIniFile(iniFileName));
}

void TRecentFiles::Read(const TIniFile& ini) {
    fEntries.clear();
    for (size_t i = 1; i <= MaxFiles; ++i) {
        TEntry e;
        e.File = ini.ReadString(Section, "File" + std::to_string(i), "");
        // Gaps in the numbering are skipped, and a file listed twice keeps only its
        // lowest-numbered entry, since Find searches the entries read so far.
        if (e.File.empty() || Find(e.File)) continue;
        ParseView(ini.ReadString(Section, "View" + std::to_string(i), ""), e);
        // A negative stored time is read as 0, meaning an unknown age.
        e.Opened = std::max(0L, ini.ReadInteger(Section, "Opened" + std::to_string(i), 0));
        fEntries.push_back(std::move(e));
    }
}

bool TRecentFiles::Save(const std::string& iniFileName, std::string* errorText) {
    // The lock object lives until Save returns, so it spans both the re-read and the write.
    const TIniFileLock lock(iniFileName);
    TIniFile ini(iniFileName);
    TRecentFiles stored;
    stored.Read(ini);
    std::vector<TEntry> merged = std::move(stored.fEntries);
    for (const TEntry& mine : fEntries) {
        const auto found =
            std::find_if(merged.begin(), merged.end(), [&](const TEntry& e) { return e.File == mine.File; });
        if (found == merged.end()) {
            merged.push_back(mine);
        } else if (mine.Changed) {
            const int64_t opened = std::max(found->Opened, mine.Opened);
            *found = mine;
            found->Opened = opened;
        }
    }
    // Stable: entries of unknown age keep the file's order, after those that have one.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Opened > b.Opened; });
    // The list is sorted newest first, so trimming drops the oldest entries.
    if (merged.size() > MaxFiles) merged.resize(MaxFiles);
    fEntries = std::move(merged);

    // Erasing the section first removes keys beyond the new count, such as File8 when only 5
    // entries remain.
    ini.EraseSection(Section);
    for (size_t i = 0; i < fEntries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ini.WriteString(Section, "File" + n, fEntries[i].File);
        if (fEntries[i].View) ini.WriteString(Section, "View" + n, ViewText(fEntries[i]));
        if (fEntries[i].Opened > 0)
            ini.WriteString(Section, "Opened" + n, std::to_string(fEntries[i].Opened));
    }
    if (!ini.UpdateFile(errorText)) return false;
    // Written: from now on the file's entries are as good as these.
    for (TEntry& e : fEntries)
        e.Changed = false;
    return true;
}

void TRecentFiles::Opened(const std::string& file) {
    if (file.empty()) return;
    // Later than every opening known here, also should the clock have gone back.
    int64_t opened = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // If now is 1000 while an entry holds 1500, the result is 1501, so this file still sorts
    // first.
    for (const TEntry& e : fEntries)
        opened = std::max(opened, e.Opened + 1);
    // A file not yet listed starts with no view and all sheets shown.
    TEntry entry{file, std::nullopt, -1};
    const auto found =
        std::find_if(fEntries.begin(), fEntries.end(), [&](const TEntry& e) { return e.File == file; });
    if (found != fEntries.end()) {
        entry = *found;
        fEntries.erase(found);
    }
    entry.Opened = opened;
    entry.Changed = true;
    fEntries.insert(fEntries.begin(), std::move(entry));
    if (fEntries.size() > MaxFiles) fEntries.resize(MaxFiles);
}

void TRecentFiles::LeftAt(const std::string& file, const TViewPlace& view, int32_t sheet) {
    // A file that is not listed is not added.
    for (TEntry& e : fEntries)
        if (e.File == file) {
            e.View = view;
            e.Sheet = sheet;
            e.Changed = true;
        }
}

const TRecentFiles::TEntry* TRecentFiles::Find(const std::string& file) const {
    for (const TEntry& e : fEntries)
        if (e.File == file) return &e;
    return nullptr;
}
