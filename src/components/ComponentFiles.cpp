/*
 * Loads a component file into a list of BOM records, three port lists and a few file-wide flags,
 * then answers questions about the component through the first BOM record. Bytes reach
 * LoadFromBytes either from disk through ReadComponentFile or from memory. They are first read as
 * the current record variant. If they are not valid UTF-8, or that read throws, they are read
 * again as the legacy variant after a Windows-1252 to UTF-8 conversion. LoadFromReader is the one
 * parser both variants share: it empties earlier contents but keeps fFileName, which the getters
 * pass to the first record.
 */
#include "components/ComponentFiles.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "model/JsonWriter.h"
#include "model/KeyValues.h"

namespace fs = std::filesystem;
using namespace std::string_view_literals;

namespace {

// The whole file, or nothing for what is no regular file of a sensible size: a FIFO would block
// the read and a device would never end.
bool ReadComponentFile(const std::string& fileName, std::string& bytes) {
    // A failed status query, a missing file, a folder, a FIFO or a device all end here before any
    // open is tried.
    std::error_code ec;
    const auto status = fs::status(fileName, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    bytes.clear();
    // Reads 64 KiB at a time into a stack buffer; the short last chunk sets eof and fails the
    // read, but its gcount is still above zero, so the loop appends it too.
    char buffer[1 << 16];
    // A file that grows while it is read is refused at the cap, not read without end.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, size_t(in.gcount()));
        if (bytes.size() > TKCFFile::MaxFileBytes) return false;
    }
    // End of file sets failbit, which is normal here; only badbit, a real read error, refuses the
    // file.
    return !in.bad();
}

} // namespace

// fFileName is not reset, so a name set before or after clearing survives.
void TKCFFile::Clear() {
    fBOMList.Clear();
    fPortList.Clear();
    fIPortList.Clear();
    fJoinablePortList.Clear();
    fData = TKCFFileData{};
    fDamagedRecords = 0;
}

bool TKCFFile::LoadFromFile(const std::string& fileName) {
    Clear();
    // The name is set before reading, so a file that cannot be read still leaves the object empty
    // but named.
    fFileName = fileName;
    std::string bytes;
    // False only when the bytes could not be read; a file with damaged records still gives true,
    // and their count is kept in fDamagedRecords.
    if (!ReadComponentFile(fileName, bytes)) return false;
    LoadFromBytes(bytes);
    return true;
}

bool TKCFFile::LoadFromString(const std::string& text, const std::string& fileName) {
    // Read straight from memory: the same as writing the text to a temporary file and loading
    // that, without a file to clean up.
    Clear();
    // With no name given, the object is named after a file in the temp folder; nothing is written
    // there, and the getters resolve paths against that name.
    fFileName = fileName.empty() ? (fs::temp_directory_path() / "tmpkcffile.kcf").string() : fileName;
    LoadFromBytes(text);
    return true;
}

void TKCFFile::LoadFromBytes(const std::string& bytes) {
    // Bytes that are not valid UTF-8 cannot be the current variant, so they skip straight to the
    // legacy read below.
    if (IsValidUtf8(bytes)) {
        try {
            TRecordReader reader(std::string_view(bytes), TRecordVariant::UniCode);
            LoadFromUniCodeReader(reader);
            return;
        } catch (const std::bad_alloc&) {
            // Not a matter of the variant: reading the same bytes again would only fail again.
            throw;
        } catch (const std::exception&) {
            // Any other failure of the current-variant read falls back to the legacy variant.
        }
    }
    // The legacy bytes are converted from Windows-1252 first, so both readers hand the parser
    // UTF-8; an exception thrown here is not caught and reaches the caller.
    TRecordReader reader(Windows1252ToUtf8(bytes), TRecordVariant::Legacy);
    LoadFromASCIIReader(reader);
}

void TKCFFile::LoadFromUniCodeReader(TRecordReader& reader) {
    LoadFromReader(reader);
}

void TKCFFile::LoadFromASCIIReader(TRecordReader& reader) {
    LoadFromReader(reader);
}

// Top-level keys up to END. are read in one pass. A later duplicate key overwrites an earlier one.
// Unknown keys are skipped, and so are keys known only to the current variant when they appear in
// a legacy file.
void TKCFFile::LoadFromReader(TRecordReader& reader) {
    // The name is carried across Clear, since the getters resolve the first record's paths against
    // it.
    const std::string fileName = fFileName;
    Clear();
    fFileName = fileName;
    const bool legacy = reader.IsLegacy();
    // Top-level fields gather here; they are used only when the file holds no BOM: record at all.
    TBOMData pending;
    bool pendingUseInBrevind = false;
    bool hasBOMRecord = false;
    std::string key, value;
    // A missing or unreadable number becomes 0.
    auto flt = [&](double& f) { f = ParseRecordFloat(value, 0); };
    while (reader.NextTopLevelKey(key, value, "END."sv)) {
        if (key == "BOM:"sv) {
            hasBOMRecord = true;
            // The newly added record gets the reader and reads its own nested record.
            fBOMList.Add()->LoadFromReader(reader);
        } else if (key == "PORTDISPLAYNAMELIST:"sv) {
            fPortList.LoadFromReader(reader);
        } else if (key == "IPORTDISPLAYNAMELIST:"sv && !legacy) {
            fIPortList.LoadFromReader(reader);
        } else if (key == "JOINABLEPORTLIST:"sv && !legacy) {
            fJoinablePortList.LoadFromReader(reader);
        } else if (key == "ARTICLECODE"sv) {
            pending.ArticleCode = value;
        } else if (key == "MANUFACTURER"sv) {
            pending.Manufacturer = value;
        } else if (key == "TYPE"sv) {
            pending.ComponentType = value;
        } else if (key == "DESCRIPTION"sv) {
            pending.Description = value;
        } else if (key == "DATASHEET"sv) {
            pending.DataSheet = value;
        } else if (key == "WEIGHT"sv) {
            flt(pending.Weight);
        } else if (key == "HEIGHT"sv) {
            flt(pending.Height);
        } else if (key == "BOLTHEIGHT"sv) {
            flt(pending.BoltHeight);
        } else if (key == "PMAX"sv) {
            flt(pending.PMax);
        } else if (key == "QMAX"sv) {
            flt(pending.QMax);
        } else if (key == "BREVINDFILE"sv) {
            pending.BrevindFile = value;
        } else if (key == "SYMBOLFILE"sv) {
            pending.SymbolFile = WithoutSymExtension(value);
        } else if (key == "ASSEMBLYDRAWING"sv) {
            pending.AssemblyDrawing = value;
        } else if (key == "TITLE"sv) {
            pending.Title = value;
        } else if (key == "HIDEINBOM"sv) {
            pending.HideInBOM = YesNoToBool(value);
        } else if (key == "SANDWICH"sv) {
            pending.Sandwich = YesNoToBool(value);
        } else if (key == "REMARK"sv) {
            pending.Remark = value;
        } else if (key == "USEINBREVIND"sv) {
            pendingUseInBrevind = YesNoToBool(value);
        } else if (key == "EMEGERGENCYBUTTONSIDE"sv) {
            fData.EmergencyButtonSide = YesNoToBool(value);
        } else if (key == "EMEGERGENCYBUTTONTOP"sv) {
            fData.EmergencyButtonTop = YesNoToBool(value);
        } else if (key == "USEPORTDISPLAYNAMEINBREVIND"sv) {
            fData.UsePortDisplayNameInBrevind = YesNoToBool(value);
        } else if (key == "BOMONLY"sv && !legacy) {
            fData.BOMOnly = YesNoToBool(value);
        } else if (key == "FILEVERSION"sv && !legacy) {
            fData.FileVersion = value;
        }
    }
    if (!hasBOMRecord) {
        // Files of the older form kept one record's fields at the top level.
        if (pending.Height > 0) pending.Sandwich = true;
        // Naming a Brevind file is enough to turn it on; USEINBREVIND can only add to that, never
        // turn it off.
        pending.UseInBrevind = !pending.BrevindFile.empty() || pendingUseInBrevind;
        fBOMList.Add()->fData = pending;
    }
    // Taken after the loop, so damage found inside every nested record is counted.
    fDamagedRecords = reader.DamagedRecords();
}

std::string TKCFFile::Title() const {
    // Each getter answers from the first BOM record and gives an empty string when the list is
    // empty.
    return fBOMList.First() ? fBOMList.First()->GetTitle(fFileName) : std::string();
}

std::string TKCFFile::Manufacturer() const {
    return fBOMList.First() ? fBOMList.First()->GetManufacturer(fFileName) : std::string();
}

std::string TKCFFile::SymbolFile() const {
    std::string name = fBOMList.First() ? fBOMList.First()->GetSymbolFile(fFileName) : std::string();
    // A BOM-only component with no symbol of its own gets BOMOnlySymbolName.
    if (name.empty() && fData.BOMOnly) name = BOMOnlySymbolName;
    return name;
}

std::string TKCFFile::AlternativeSymbolFile() const {
    return fBOMList.First() ? fBOMList.First()->fData.AlternativeSymbolFile : std::string();
}

std::string TKCFFile::BrevindFile() const {
    return fBOMList.First() ? fBOMList.First()->GetBrevindFile(fFileName) : std::string();
}

std::string TKCFFile::AssemblyDrawing() const {
    return fBOMList.First() ? fBOMList.First()->GetAssemblyDrawing(fFileName) : std::string();
}

bool TKCFFile::IsSandwich() const {
    return fBOMList.First() && fBOMList.First()->fData.Sandwich;
}

// Compares the build after the first '-' of FileVersion with programBuild. It gives -1 when the
// file's build is older or missing, 0 when they are equal, and 1 when it is newer. Only digits
// count: "3.2-b0457" against "1203" compares 457 with 1203, and the shorter length gives -1.
int TKCFFile::CheckFileVersion(std::string_view programBuild) const {
    auto digits = [](std::string_view s) {
        std::string r;
        for (char c : s)
            if (c >= '0' && c <= '9') r.push_back(c);
        // Compared as numbers of any length: without leading zeros the longer is the larger.
        const size_t nz = r.find_first_not_of('0');
        return nz == std::string::npos ? std::string() : r.substr(nz);
    };
    const std::string& v = fData.FileVersion;
    const size_t dash = v.find('-');
    if (dash == std::string::npos) return -1;
    std::string_view buildPart = std::string_view(v).substr(dash + 1);
    // A dash followed by no digit at all is treated like a missing build.
    if (buildPart.find_first_of("0123456789") == std::string_view::npos) return -1;
    const std::string fileBuild = digits(buildPart), progBuild = digits(programBuild);
    // Digit strings that are empty or all zeros compare equal, and a programBuild with no digit
    // loses to any nonzero file build.
    if (fileBuild.size() != progBuild.size()) return fileBuild.size() < progBuild.size() ? -1 : 1;
    const int c = fileBuild.compare(progBuild);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TKCFFile::Dump(TJsonWriter& w) const {
    // Writes one JSON object: the name, each list through its own Dump, then the file-wide flags
    // under Data.
    w.BeginObject();
    w.Field("Class", "TKCFFile");
    w.Field("FileName", fFileName);
    w.Key("BOMList");
    fBOMList.Dump(w);
    w.Key("PortList");
    fPortList.Dump(w);
    w.Key("IPortList");
    fIPortList.Dump(w);
    w.Key("JoinablePortList");
    fJoinablePortList.Dump(w);
    w.Key("Data");
    w.BeginObject();
    w.Field("EmergencyButtonSide", fData.EmergencyButtonSide);
    w.Field("EmergencyButtonTop", fData.EmergencyButtonTop);
    w.Field("UsePortDisplayNameInBrevind", fData.UsePortDisplayNameInBrevind);
    w.Field("BOMOnly", fData.BOMOnly);
    w.Field("FileVersion", fData.FileVersion);
    w.EndObject();
    w.EndObject();
}
