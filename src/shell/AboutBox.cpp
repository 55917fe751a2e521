/*
 * Builds the About box and the licence box. The About box's whole picture is a PNG logo picked by
 * resolution bucket and decoded with libpng's simplified API. The box takes the logo's size in
 * logical pixels, and it places its labels and buttons over the logo only in showEvent, once the
 * screen is known. The licence button opens a modal TLicenceDlg, which shows the program's licence
 * from the resources above an HTML table built from ThirdPartyNotices.
 */
#include "shell/AboutBox.h"

#include "platform/QUAVGlobs.h"
#include "qt/QtTranslate.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <array>
#include <cstring>
#include <png.h>

QImage DecodePngLogo(const QByteArray& bytes) {
    png_image image;
    // libpng's simplified API needs the struct zeroed, with its version set, before
    // png_image_begin_read_from_memory.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size()))) return {};
    // Set after begin_read, which fills in the file's own format; asking for RGBA makes
    // finish_read convert to four bytes a pixel, matching QImage::Format_RGBA8888 below.
    image.format = PNG_FORMAT_RGBA;
    // A logo is a few hundred pixels a side; anything huge is not ours and would only eat memory.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        // Releases what begin_read allocated, since finish_read is not reached on this path.
        png_image_free(&image);
        return {};
    }
    QImage result(int(image.width), int(image.height), QImage::Format_RGBA8888);
    // isNull catches a failed allocation. The row stride is passed as bytesPerLine so that libpng
    // writes each row where the QImage expects it.
    if (result.isNull() ||
        !png_image_finish_read(&image, nullptr, result.bits(), png_int_32(result.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return result;
}

std::string LogoResolutionBucket(int pixelsPerInch) {
    // The buckets are checked from highest down, so the first one not above the resolution wins.
    // For example 200 gives "192", 144 gives "144", and anything below 120, including 0 or a
    // negative value, falls through to "096".
    for (const int bucket : {288, 240, 192, 168, 144, 120})
        if (bucket <= pixelsPerInch) return std::to_string(bucket);
    return "096";
}

QImage LoadMainLogo(int pixelsPerInch) {
    const QString name = QStringLiteral(":/logo/MAINLOGO_") +
                         QString::fromStdString(LogoResolutionBucket(pixelsPerInch)) + QStringLiteral(".png");
    QFile file(name);
    if (file.open(QIODevice::ReadOnly)) {
        QImage logo = DecodePngLogo(file.readAll());
        if (!logo.isNull()) return logo;
    }
    // The blank fallback keeps the logo's proportions: 144 pixels per inch gives a scale of 1.5
    // and 975 x 525 pixels; a resolution of 0 or less keeps 650 x 350.
    const double scale = pixelsPerInch > 0 ? pixelsPerInch / 96.0 : 1.0;
    QImage blank(int(650 * scale + 0.5), int(350 * scale + 0.5), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

namespace {
// Physical pixels per inch, rounded: a logical 96 at a device pixel ratio of 1.5 gives 144, so a
// high-density screen picks a sharper logo.
int FormPixelsPerInch(const QWidget* form) {
    const double ratio = form->devicePixelRatioF();
    return int(form->logicalDpiX() * ratio + 0.5);
}
} // namespace

// The box is frameless, so it has no title-bar close; the "X" button below closes it through
// reject.
TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(qtr("About..."));
    fVersionLabel = new QLabel(QString::fromStdString(GetProgramVersionText()), this);
    fVersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    fViewerLabel = new QLabel(qtr("Viewer"), this);
    fViewerLabel->setObjectName(QStringLiteral("ViewerLabel"));
    // Shown only when the global IsViewer is set.
    fViewerLabel->setVisible(IsViewer);
    QFont big = fViewerLabel->font();
    big.setPixelSize(28);
    big.setBold(true);
    fViewerLabel->setFont(big);
    fCloseButton = new QPushButton(QStringLiteral("X"), this);
    fCloseButton->setObjectName(QStringLiteral("CloseButton"));
    fCloseButton->setFlat(true);
    fCloseButton->setFixedSize(24, 24);
    connect(fCloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Escape closes through QDialog::reject already.
    fLicenceButton = new QPushButton(qtr("Licence..."), this);
    fLicenceButton->setObjectName(QStringLiteral("LicenceButton"));
    fLicenceButton->setFlat(true);
    // Light on the logo's dark ground, like a link.
    QPalette light = fLicenceButton->palette();
    light.setColor(QPalette::ButtonText, Qt::white);
    fLicenceButton->setPalette(light);
    fLicenceButton->setCursor(Qt::PointingHandCursor);
    connect(fLicenceButton, &QPushButton::clicked, this, &TAboutDlg::ShowLicence);
}

void TAboutDlg::ShowLicence() {
    TLicenceDlg licence(this);
    licence.exec();
}

void TAboutDlg::showEvent(QShowEvent* event) {
    // The screen, and so the resolution, is known only once the box is about to show.
    const int pixelsPerInch = FormPixelsPerInch(this);
    const double ratio = devicePixelRatioF();
    // The logo is reloaded on each show, since the box may open on a screen of another resolution
    // than before.
    fLogo = LoadMainLogo(pixelsPerInch);
    fLogo.setDevicePixelRatio(ratio);
    // The device pixel ratio makes the image paint at logical size: a 975 x 525 logo at ratio 1.5
    // fills a box of 650 x 350.
    const QSize size = (QSizeF(fLogo.size()) / ratio).toSize();
    setFixedSize(size);
    // Distances are given at 96 pixels per inch; logical pixels already are.
    fVersionLabel->adjustSize();
    fVersionLabel->move(size.width() - 8 - fVersionLabel->width(),
                        size.height() - 4 - fVersionLabel->height());
    fViewerLabel->adjustSize();
    // A fixed logical position on the logo, unlike the other widgets, which are placed from the
    // box's edges.
    fViewerLabel->move(480, 150);
    fCloseButton->move(size.width() - 4 - fCloseButton->width(), 4);
    fLicenceButton->adjustSize();
    fLicenceButton->move(8, size.height() - 4 - fLicenceButton->height());
    // The box is centred over its parent when it has one, otherwise over the free area of its
    // screen.
    if (parentWidget()) {
        move(parentWidget()->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    } else if (const QScreen* current = screen()) {
        move(current->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    QDialog::showEvent(event);
}

void TAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The logo is the only thing painted here; the labels and buttons are child widgets and paint
    // on top of it.
    painter.drawImage(QPoint(0, 0), fLogo);
}

// The licences of these libraries ask for their notices to go with the program that uses them;
// the full texts come with each library.
std::span<const TThirdPartyNotice> ThirdPartyNotices() {
    // Static storage, so the span returned below stays valid after the function returns.
    static constexpr std::array<TThirdPartyNotice, 7> notices{{
        {"Qt 6", "GNU Lesser General Public License v3 (LGPL-3.0-only)",
         "The Qt Company Ltd. and other contributors"},
        {"libzip", "BSD 3-Clause License (BSD-3-Clause)", "Dieter Baron and Thomas Klausner"},
        {"libcurl", "curl License (curl)", "Daniel Stenberg and many contributors"},
        {"OpenSSL", "Apache License 2.0 (Apache-2.0)", "The OpenSSL Project Authors"},
        {"libpng", "PNG Reference Library License version 2 (libpng-2.0)",
         "Cosmin Truta, Glenn Randers-Pehrson, Andreas Dilger, Guy Eric Schalnat and Group 42, Inc."},
        {"libjpeg-turbo",
         "IJG License, BSD 3-Clause License and zlib License (IJG AND BSD-3-Clause AND Zlib)",
         "D. R. Commander and others; this software is based in part on the work of the Independent JPEG "
         "Group"},
        {"zlib", "zlib License (Zlib)", "Jean-loup Gailly and Mark Adler"},
    }};
    return notices;
}

QString ProgramLicenceText() {
    QFile file(QStringLiteral(":/licence/LICENSE"));
    // An empty text when the resource cannot be opened; the box then shows an empty pane.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

TLicenceDlg::TLicenceDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LicenceDlg"));
    setWindowTitle(qtr("Licence"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtr("KorvaneViewer is free software under the MIT licence:"), this));
    // Legal text is shown as it stands, in the language it was written in.
    fLicenceText = new QPlainTextEdit(ProgramLicenceText(), this);
    fLicenceText->setObjectName(QStringLiteral("LicenceText"));
    fLicenceText->setReadOnly(true);
    fLicenceText->setLineWrapMode(QPlainTextEdit::NoWrap);
    fLicenceText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The stretch factors 3 and 2 share the spare height between the licence text and the notices
    // table.
    layout->addWidget(fLicenceText, 3);

    layout->addWidget(new QLabel(qtr("It uses these libraries, each under its own licence:"), this));
    // A table in rich text, so that the long names wrap to the width of the box.
    QString table =
        QStringLiteral("<table cellpadding=\"3\"><tr><th align=\"left\">%1</th><th align=\"left\">%2</th>"
                       "<th align=\"left\">%3</th></tr>")
            .arg(qtr("Library").toHtmlEscaped(), qtr("Licence").toHtmlEscaped(),
                 qtr("Copyright").toHtmlEscaped());
    for (const TThirdPartyNotice& notice : ThirdPartyNotices())
        table += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                     .arg(QString::fromUtf8(notice.Library).toHtmlEscaped(),
                          QString::fromUtf8(notice.Licence).toHtmlEscaped(),
                          QString::fromUtf8(notice.Holders).toHtmlEscaped());
    fNotices = new QTextBrowser(this);
    fNotices->setObjectName(QStringLiteral("Notices"));
    fNotices->setHtml(table + QStringLiteral("</table>"));
    layout->addWidget(fNotices, 2);
    layout->addWidget(new QLabel(qtr("The full licence texts come with each library."), this));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(qtr("Close"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    // As the default button, Enter closes the box through accept.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(760, 660);
}
