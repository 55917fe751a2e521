#pragma once
// The files opened last, newest first, each with the view it was left in, kept in the settings
// file's section "RecentFiles" so that File > Recent Files lists them after a restart and a file
// opened again comes back as it was left. Another viewer of the same user may write the list
// meanwhile: each save reads it again and merges, newest opening first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/DrawingView.h"

class TIniFile;

class TRecentFiles {
public:
    static constexpr size_t MaxFiles = 8;

    struct TEntry {
        std::string File;
        std::optional<TViewPlace> View;
        int32_t Sheet = -1;   // the sheet shown alone, -1 for all
        int64_t Opened = 0;   // when it was last opened, in ms since 1970; 0 when not known
        bool Changed = false; // opened or left here since the list was last read or saved
    };

    // Reads the list from IniFileName; entries that cannot be read are left out.
    void Load(const std::string& iniFileName);
    // Writes the list into its section, leaving the rest of the file as it is. What is in the file
    // now is read again first and merged: the entries changed here win, every other viewer's stay,
    // the newest openings first. The list is then the merged one.
    bool Save(const std::string& iniFileName, std::string* errorText = nullptr);

    // File goes to the top (added, or moved up with its view); the oldest drop off the end.
    void Opened(const std::string& file);
    // Records the view File was left in, when File is listed.
    void LeftAt(const std::string& file, const TViewPlace& view, int32_t sheet);
    const TEntry* Find(const std::string& file) const;

    const std::vector<TEntry>& Entries() const { return fEntries; }

private:
    void Read(const TIniFile& ini);
    std::vector<TEntry> fEntries;
};
