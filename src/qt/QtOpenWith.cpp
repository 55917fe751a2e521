/*
 * Lets the platform code open a document in the desktop's default application, giving Qt a URL
 * built from the name's bytes.
 */
#include "qt/QtOpenWith.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/OpenWith.h"
#include "qt/FileNames.h"

void InstallQtDocumentOpener() {
    SetDocumentOpener(
        [](const std::string& path) { return QDesktopServices::openUrl(UrlFromFileName(path)); });
}
