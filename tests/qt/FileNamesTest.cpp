// Names that are not UTF-8 survive the trip through Qt's widgets: the file a dialog or a drop
// names is the file that is opened.
#include "qt/FileNames.h"

#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

namespace {

TEST(FileNames, WhatQtShowsLeadsBackToTheBytes) {
    TTempDir dir;
    const std::string latin1 = dir.Write("caf\xE9/plan-\xFF.kdf", "x");
    const std::string plain = dir.Write("plain.kdf", "x");
    const QString shown = DisplayFileName(latin1);
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    // What Qt would make of the QString names another file.
    ASSERT_NE(QFile::encodeName(shown).toStdString(), latin1);

    EXPECT_EQ(FileNameFromDisplay(shown), latin1);
    EXPECT_EQ(FileNameFromDisplay(DisplayFileName(plain)), plain);
    // A file to be written, in a folder shown with a replacement character.
    EXPECT_EQ(FileNameFromDisplay(DisplayFileName(dir.File("caf\xE9")) + QStringLiteral("/new.pdf")),
              dir.File("caf\xE9/new.pdf"));
    // Two names that show the same: which one is meant cannot be told, and none is guessed.
    dir.Write("twin-\xFE.kdf", "x");
    dir.Write("twin-\xFD.kdf", "x");
    EXPECT_NE(FileNameFromDisplay(DisplayFileName(dir.File("twin-\xFE.kdf"))), dir.File("twin-\xFE.kdf"));

    // A dropped URL carries the bytes in its escapes, and a URL made for the desktop keeps them.
    const QUrl url = UrlFromFileName(latin1);
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(FileNameFromUrl(url), latin1);
    EXPECT_EQ(FileNameFromUrl(QUrl(QStringLiteral("file:///tmp/a%20b%FF.kdf"))), "/tmp/a b\xFF.kdf");
    EXPECT_EQ(FileNameFromUrl(QUrl(QStringLiteral("https://example.org/a.kdf"))), "");
}

} // namespace
