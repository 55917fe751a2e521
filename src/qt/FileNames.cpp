/*
 * Converts file names between the byte strings the program keeps and Qt's QString and QUrl, using
 * QFile's encodeName and decodeName. A name shown by Qt is turned back into the bytes Qt spells
 * when that file exists. Otherwise each part that shows replacement characters is looked up among
 * the entries of its folder.
 */
#include "qt/FileNames.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat, so a dangling symbolic link still counts as existing and is not swapped for a look-up
    // result.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The entry of Folder that Qt shows as Shown, when there is exactly one.
std::string FindShownEntry(const std::string& folder, const QString& shown) {
    // An empty folder is the first part of a relative name, looked up in the current folder.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir))
        if (QFile::decodeName(entry->d_name) == shown) matches.emplace_back(entry->d_name);
    ::closedir(dir);
    // None or several matches give "", so the caller keeps Qt's spelling rather than picking one.
    return matches.size() == 1 ? matches.front() : std::string();
}

} // namespace

QString DisplayFileName(const std::string& fileName) {
    return QFile::decodeName(QByteArray(fileName.data(), qsizetype(fileName.size())));
}

std::string FileNameFromDisplay(const QString& name) {
    const std::string spelled = Bytes(QFile::encodeName(name));
    // An empty name, one that exists as Qt spells it, or one without replacement characters is
    // taken as it is.
    if (spelled.empty() || Exists(spelled) || !name.contains(QChar::ReplacementCharacter)) return spelled;
    std::string path = name.startsWith(QLatin1Char('/')) ? "/" : "";
    // Parts are joined onto the path resolved so far, so a folder found by look-up lets its
    // entries be found too; doubled slashes fall away, so "a//b" gives "a/b".
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::string next = Bytes(QFile::encodeName(part));
        if (part.contains(QChar::ReplacementCharacter) && !Exists(path + next)) {
            const std::string found = FindShownEntry(path, part);
            if (!found.empty()) next = found;
        }
        path += next + "/";
    }
    // Drops the slash added after the last part: "/tmp/x" is built as "/tmp/x/" and returned as
    // "/tmp/x", while "/" stays as it is.
    if (!name.endsWith(QLatin1Char('/')) && path.size() > 1) path.pop_back();
    return path;
}

std::string FileNameFromUrl(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // The escapes of the encoded path are the bytes of the name; decoding into a QString first
    // would lose those that are not UTF-8.
    return Bytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QUrl UrlFromFileName(const std::string& fileName) {
    // Relative names go through Qt. Absolute ones are escaped byte by byte with '/' kept: byte
    // 0xE9 becomes "%E9".
    if (fileName.empty() || fileName.front() != '/') return QUrl::fromLocalFile(DisplayFileName(fileName));
    const QByteArray bytes(fileName.data(), qsizetype(fileName.size()));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}
