/*
 * Decides whether a file may be opened and opens it into a TSymbolFile. OpenDocumentFile first
 * asks RefusalBeforeOpening, which looks only at the file's status and extension. OpenUnchecked
 * then unpacks ZIP and packed archives through TTempDirs and loads the chosen drawing with the
 * full connectivity pass. When memory runs out, the document is cleared and only the temp folders
 * created by this call are deleted, found by comparing against the list taken before.
 */
#include "document/DocumentOpener.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "base/Translate.h"
#include "document/SymbolFile.h"
#include "packages/PackageOpener.h"
#include "packages/TempDirs.h"
#include "platform/FileExtensions.h"

namespace {

TOpenResult Failed(TOpenStatus status, std::string error) {
    TOpenResult result;
    result.Status = status;
    result.Error = std::move(error);
    return result;
}

} // namespace

bool IsOpenableFile(const std::string& fileName) {
    const TFileType type = GetFileType(fileName);
    return type == ftDiagram || type == ftSymbol || type == ftZip || type == ftPackedDiagram;
}

std::string RefusalBeforeOpening(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload does not throw; ec is checked below to tell link loops and
    // unreadable paths from missing files.
    const fs::file_status status = fs::status(fileName, ec);
    // A name whose links lead round in a circle names no file, but telling the user it does not
    // exist would send them looking for a file that is there.
    if (ec.value() == ELOOP) return FormatText(_("\"%s\" is a loop of symbolic links."), {fileName});
    if (fs::is_directory(status)) return FormatText(_("\"%s\" is a folder, not a drawing file."), {fileName});
    if (!fs::exists(status)) {
        // ENOENT and ENOTDIR mean the path simply is not there; any other error, such as a
        // permission failure, is reported with the system's message.
        if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR)
            return FormatText(_("The file \"%s\" cannot be read: %s."), {fileName, ec.message()});
        return FormatText(_("The file \"%s\" does not exist."), {fileName});
    }
    if (!IsOpenableFile(fileName))
        return FormatText(_("\"%s\" is not a file type the viewer opens (.kdf, .sym, .zip, .kdx)."),
                          {fileName});
    return {};
}

namespace {

TOpenResult OpenUnchecked(TSymbolFile& doc, const std::string& fileName, TTempDirs& tempDirs) {
    TOpenResult result;
    result.DrawingFileName = fileName;
    const TFileType type = GetFileType(fileName);
    if (type == ftZip || type == ftPackedDiagram) {
        TPackageOpenResult package =
            type == ftZip ? OpenZipPackage(fileName, tempDirs) : OpenPackedDrawing(fileName, tempDirs);
        if (package.Status == TPackageOpenStatus::posFailed)
            return Failed(TOpenStatus::osFailed, package.ErrorText);
        result.UnpackFolder = package.UnpackFolder;
        if (type == ftPackedDiagram) result.PrintPreviewPDFs = package.PrintPreviewPDFs;
        // A package that unpacked but held no drawing still reports its unpack folder, and for
        // packed archives the preview PDFs, so the caller learns of them.
        if (package.Status != TPackageOpenStatus::posDrawingFound) {
            result.Status = TOpenStatus::osNoDrawing;
            result.Error = FormatText(_("\"%s\" holds no drawing."), {fileName});
            return result;
        }
        result.DrawingFileName = package.DrawingFileName;
        result.PackageDrawings = package.DrawingFileNames;
    }
    // For a plain .kdf or .sym file this is still the given name; for a package it now lies inside
    // the unpack folder.
    if (!doc.LoadFromFile(result.DrawingFileName, TConnectivityPass::cpFull)) {
        result.Status = TOpenStatus::osFailed;
        result.Error = doc.LastError();
        return result;
    }
    result.Status = TOpenStatus::osOpened;
    return result;
}

} // namespace

TOpenResult OpenDocumentFile(TSymbolFile& doc, const std::string& fileName, TTempDirs& tempDirs) {
    // A refused file of an openable type (missing, a folder, unreadable) counts as failed; any
    // other type is reported as not opened.
    if (std::string refusal = RefusalBeforeOpening(fileName); !refusal.empty())
        return Failed(IsOpenableFile(fileName) ? TOpenStatus::osFailed : TOpenStatus::osNotOpened,
                      std::move(refusal));
    // Taken before opening, so that after a bad_alloc the folders this call added can be told from
    // earlier ones.
    const std::vector<std::string> foldersBefore = tempDirs.Folders();
    try {
        return OpenUnchecked(doc, fileName, tempDirs);
    } catch (const std::bad_alloc&) {
        // What this open built goes before anything else happens: the half-read document and the
        // unpacked archive hold the memory and the disk that telling the user needs.
        doc.Clear();
        for (const std::string& folder : std::vector<std::string>(tempDirs.Folders()))
            if (std::find(foldersBefore.begin(), foldersBefore.end(), folder) == foldersBefore.end())
                tempDirs.DeleteTempDir(folder);
#ifdef __GLIBC__
        // On glibc, returns freed heap memory to the system before the message is built.
        malloc_trim(0);
#endif
        return Failed(TOpenStatus::osFailed, FormatText(_("Not enough memory to open %s."), {fileName}));
    }
}
