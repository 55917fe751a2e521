#include "app/DumpJob.h"

#include <filesystem>
#include <iostream>

#include "app/OpenForJob.h"
#include "components/SymbolObjectSymbol.h"
#include "document/DocumentOpener.h"
#include "document/SymbolFile.h"
#include "objects/ImageObject.h"
#include "packages/TempDirs.h"

namespace {

// A path inside the unpack folder as the user knows it: the archive and the member's path in
// it ("pack.kdx:plan.kdf"). The folder's random name would make every dump of the same archive
// differ from the last.
std::string NameInArchive(const std::string& path, const std::string& unpackFolder,
                          const std::string& archive) {
    const std::filesystem::path relative =
        std::filesystem::path(path).lexically_relative(std::filesystem::path(unpackFolder));
    const std::string member = relative == "." ? std::string() : relative.generic_string();
    return archive + ":" + member;
}

} // namespace

int RunDumpJob(const std::string& file) {
    const TJobDocument job;
    TSymbolFile& doc = *job;
    TTempDirs tempDirs; // unpack folders live as long as the job
    std::string error;
    TOpenResult opened;
    if (!OpenForJob(doc, file, tempDirs, error, &opened)) {
        std::cerr << "korvane-viewer: " << error << "\n";
        return 1;
    }
    if (!opened.UnpackFolder.empty()) {
        doc.fFileName = NameInArchive(opened.DrawingFileName, opened.UnpackFolder, file);
        const std::string pictures = std::filesystem::path(opened.DrawingFileName).parent_path().string();
        SetImageFolder(doc.Symbol(), NameInArchive(pictures, opened.UnpackFolder, file));
    }
    doc.DumpJson(std::cout);
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}
