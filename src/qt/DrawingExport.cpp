/*
 * Writes the drawing as a PNG, PDF or SVG file by running the window's drawing code on another Qt
 * paint device. PNG is drawn into an in-memory image first and then encoded into the output file;
 * PDF and SVG are drawn straight onto a writer that sits on the output file. TOutputDevice ties a
 * TOutputFile, which is put in place over the target only when complete, to a QFile opened on its
 * descriptor. The order of calls is: construct it, check IsOpen, write, then Finish, which flushes
 * the QFile, closes it and only then commits. Each failure becomes one translated message that
 * names the target.
 */
#include "qt/DrawingExport.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <filesystem>

#include "base/Translate.h"
#include "components/SymbolObjectSymbol.h"
#include "document/DrawingView.h"
#include "document/SymbolFile.h"
#include "model/SymbolObjects.h"
#include "platform/OutputFiles.h"
#include "qt/QtRasterSurface.h"
#include "render/SymbolCanvas.h"

namespace fs = std::filesystem;

namespace {

// Vector files are drawn on a grid this many times finer than the view's pixels, so that their
// coordinates (whole device units) do not show the screen's steps when zoomed in.
constexpr int VectorScale = 4;

// Each call makes its own surface and canvas on Device, so the view's own canvas is never drawn
// on; the view's setup is carried over at Scale before the canvas is cleared.
void DrawOn(TSymbolFile& doc, const TSymbolCanvas& view, QPaintDevice* device, int scale) {
    TQtRasterSurface surface(device);
    TSymbolCanvas canvas(&surface);
    ScaleViewCanvas(view, canvas, scale);
    canvas.ClearCanvas();
    doc.Symbol().Draw(canvas, sdmNormal, true, &doc.TextStyleList());
}

// Only ASCII letters change, so the bytes of non-UTF-8 names pass unchanged: ".PnG" gives ".png".
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace

std::optional<TExportFormat> ExportFormatOf(const std::string& fileName) {
    // extension() is the part from the last dot of the file name, so "a.tar.PDF" gives ".pdf"
    // (Pdf), while "README" and a bare ".png" give "" and no format.
    const std::string ext = Lower(fs::path(fileName).extension().string());
    if (ext == ".png") return TExportFormat::Png;
    if (ext == ".pdf") return TExportFormat::Pdf;
    if (ext == ".svg") return TExportFormat::Svg;
    return std::nullopt;
}

namespace {

// The temporary file as a Qt device. Qt would read a QString name through the locale and write
// a file of another name when the bytes are not UTF-8; the open file is taken as it is.
class TOutputDevice {
public:
    // TOutputFile is built first and registers the signal clean-up before the QFile is opened on
    // its descriptor; DontCloseHandle leaves that descriptor for Commit to sync, rename and close.
    TOutputDevice(const std::string& fileName, TWriter writer) : fOutput(fileName) {
        if (writer == TWriter::Job) fOutput.RemoveOnTerminationSignals();
        if (fOutput.IsOpen()) fFile.open(fOutput.Fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    }
    bool IsOpen() const { return fFile.isOpen(); }
    QFile* Device() { return &fFile; }
    // Ends the write: false, with ErrorText, when anything went wrong on the way.
    bool Finish(bool written, std::string& errorText) {
        // The flush must come before Commit because the QFile still holds buffered bytes. The Qt
        // error text is used only when this flush failed.
        const bool flushed = fFile.isOpen() && fFile.flush() && fFile.error() == QFileDevice::NoError;
        const std::string qtError = fFile.errorString().toStdString();
        fFile.close();
        if (written && flushed && fOutput.Commit()) return true;
        // The temporary file's own error (open, fsync, rename) comes first. The Qt text is used
        // only when the flush failed. When written is false and nothing else failed, the message
        // has no reason, and Commit never ran, so the destructor removes the temporary file.
        std::string reason = !fOutput.Error().empty() ? fOutput.Error() : flushed ? std::string() : qtError;
        errorText = reason.empty()
                        ? FormatText(_("The file \"%s\" cannot be written."), {fOutput.Target()})
                        : FormatText(_("The file \"%s\" cannot be written: %s."), {fOutput.Target(), reason});
        return false;
    }
    // Meant for when IsOpen() is false; the reason is the system's text from creating the
    // temporary file.
    std::string OpenError() const {
        return FormatText(_("The file \"%s\" cannot be written: %s."), {fOutput.Target(), fOutput.Error()});
    }

private:
    TOutputFile fOutput;
    QFile fFile;
};

} // namespace

bool WritePngFile(const QImage& image, const std::string& fileName, std::string& errorText, TWriter writer) {
    TOutputDevice out(fileName, writer);
    if (!out.IsOpen()) {
        errorText = out.OpenError();
        return false;
    }
    // The format is named because the device has no file name to guess it from.
    const bool written = image.save(out.Device(), "PNG");
    return out.Finish(written, errorText);
}

bool ExportDrawing(TSymbolFile& doc, const TSymbolCanvas& view, const std::string& fileName,
                   TExportFormat format, std::string& errorText, TWriter writer) {
    // A view without area is refused before any file is made, so the target is left untouched.
    const int w = view.fSize.X, h = view.fSize.Y;
    if (w <= 0 || h <= 0) {
        errorText = FormatText(_("The file \"%s\" cannot be written."), {fileName});
        return false;
    }
    const QString title = QString::fromStdString(fs::path(doc.fFileName).filename().string());
    if (format == TExportFormat::Png) {
        // An image too large to allocate comes back null instead of throwing, which is caught
        // here.
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull()) {
            errorText = FormatText(_("not enough memory for a %s image"),
                                   {std::to_string(w) + "x" + std::to_string(h)});
            return false;
        }
        // The picture is complete before the output file exists, so the temporary file lives only
        // while it is encoded.
        DrawOn(doc, view, &image, 1);
        return WritePngFile(image, fileName, errorText, writer);
    }
    TOutputDevice out(fileName, writer);
    if (!out.IsOpen()) {
        errorText = out.OpenError();
        return false;
    }
    if (format == TExportFormat::Pdf) {
        QPdfWriter pdf(out.Device());
        pdf.setCreator(QStringLiteral("KorvaneViewer"));
        pdf.setTitle(title);
        // 96 × 4 = 384 dots per inch, with the page in points at 72 per 96 pixels: an 800-pixel
        // view gives 600 pt, which is 8.33 inches and 3200 device units, the same grid as the SVG.
        pdf.setResolution(96 * VectorScale);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(QSizeF(w * 72.0 / 96, h * 72.0 / 96), QPageSize::Point, QString(),
                                  QPageSize::ExactMatch));
        DrawOn(doc, view, &pdf, VectorScale);
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(out.Device());
        svg.setTitle(title);
        // Size and view box are both four times the view: an 800 × 600 view gives 3200 × 2400
        // units, and at 384 dpi the picture keeps its 96-dpi size.
        svg.setSize(QSize(w * VectorScale, h * VectorScale));
        svg.setViewBox(QRect(0, 0, w * VectorScale, h * VectorScale));
        svg.setResolution(96 * VectorScale);
        DrawOn(doc, view, &svg, VectorScale);
    }
    // Each writer lives only inside its branch, so it is gone before Finish flushes what it wrote.
    // True is passed because for vector files only the flush, sync and rename are checked.
    return out.Finish(true, errorText);
}
