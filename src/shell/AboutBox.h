#pragma once
// The About box: the program's logo with the version text, the "Viewer" label, a close button and
// the way to the licence; and the licence box with the notices of the libraries the program links.
#include <QDialog>
#include <QImage>
#include <span>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

// Decodes PNG bytes with libpng; a null image when they are not a readable PNG.
QImage DecodePngLogo(const QByteArray& bytes);

// Resolution bucket of the logo for a form of PixelsPerInch: the highest of 288, 240, 192, 168,
// 144, 120 not above it, else 96; as the three-digit suffix of the resource name.
std::string LogoResolutionBucket(int pixelsPerInch);

// The logo for a form of PixelsPerInch: the resource "MAINLOGO_" + bucket, or, when it is
// missing or unreadable, a blank 650 x 350 picture scaled from 96 pixels per inch.
QImage LoadMainLogo(int pixelsPerInch);

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget* parent = nullptr);

    QLabel* VersionLabel() const { return fVersionLabel; }
    QLabel* ViewerLabel() const { return fViewerLabel; }
    QPushButton* CloseButton() const { return fCloseButton; }
    QPushButton* LicenceButton() const { return fLicenceButton; }
    const QImage& Logo() const { return fLogo; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowLicence();

    QImage fLogo;
    QLabel* fVersionLabel;
    QLabel* fViewerLabel;
    QPushButton* fCloseButton;
    QPushButton* fLicenceButton;
};

// A library the program links and what its licence asks to be shown with the program. The names
// are legal ones and stay untranslated.
struct TThirdPartyNotice {
    const char* Library;
    const char* Licence;
    const char* Holders;
};
std::span<const TThirdPartyNotice> ThirdPartyNotices();

// The program's own licence text, as LICENSE at the top of the sources holds it.
QString ProgramLicenceText();

// The licence box: the program's licence, then a row per library of ThirdPartyNotices.
class TLicenceDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLicenceDlg(QWidget* parent = nullptr);

    QPlainTextEdit* LicenceText() const { return fLicenceText; }
    QTextBrowser* Notices() const { return fNotices; }

private:
    QPlainTextEdit* fLicenceText;
    QTextBrowser* fNotices;
};
