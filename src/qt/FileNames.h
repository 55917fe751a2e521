#pragma once
// File names between Qt and the rest of the program. The program keeps names as the bytes the
// system gave (std::string); a QString is for showing them. Qt reads names through UTF-8, so a
// name that is not UTF-8 (a Latin-1 file from an old archive) shows with replacement characters,
// and turning that QString back into bytes would name another file.
#include <QString>
#include <QUrl>
#include <string>

// How a name is shown.
QString DisplayFileName(const std::string& fileName);

// The bytes of the file a Qt widget (a file dialog) names. Where the name as Qt spells it does
// not exist and a part of it shows replacement characters, that part is looked up among the
// names of its folder and taken when exactly one of them shows the same; a part that does not
// exist yet (a file to be written) is taken as it is spelled.
std::string FileNameFromDisplay(const QString& name);

// The local path of a dropped "file:" URL, byte for byte as the percent escapes give it; "" when
// the URL is not a local file.
std::string FileNameFromUrl(const QUrl& url);

// A "file:" URL for the bytes, for handing a file to the desktop.
QUrl UrlFromFileName(const std::string& fileName);
