#include "app/PrintJob.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/OpenForJob.h"
#include "base/Translate.h"
#include "document/DocumentOpener.h"
#include "document/SymbolFile.h"
#include "packages/TempDirs.h"
#include "platform/OutputFiles.h"
#include "shell/PDFPrint.h"

namespace fs = std::filesystem;

namespace {
// Enough for line drawings on paper, and a page raster of A4 stays under 9 million pixels.
constexpr int JobDpi = 300;

void Report(const std::string& text) {
    std::cerr << "korvane-viewer: " << text << "\n";
}

// The page file's name as the user knows it: its place inside the archive.
std::string NameInArchive(const std::string& page, const std::string& unpackFolder) {
    const fs::path relative = fs::path(page).lexically_relative(unpackFolder);
    return relative.empty() || relative.native().starts_with("..") ? page : relative.generic_string();
}
} // namespace

int RunPrintJob(const std::string& outPdf, const std::string& file) {
    const TJobDocument job;
    TSymbolFile& doc = *job;
    TTempDirs tempDirs; // unpack folders live as long as the job
    std::string error;
    TOpenResult opened;
    // The pages are printed even when the archive's drawing itself cannot be read.
    const bool drawingOpened = OpenForJob(doc, file, tempDirs, error, &opened);
    if (opened.PrintPreviewPDFs.empty()) {
        Report(drawingOpened || error.empty() ? FormatText(_("%s has no print pages."), {file}) : error);
        return 1;
    }
    const auto app = EnsureGuiApplication();

    // Damaged page files are named and left out before any page is started for them.
    std::vector<QString> printable;
    for (const std::string& page : opened.PrintPreviewPDFs) {
        const QString name = QString::fromStdString(page);
        try {
            TPDFPrint::PageCount(name);
            printable.push_back(name);
        } catch (const std::exception&) {
            Report(FormatText(_("%s: the print page %s cannot be read and was left out."),
                              {file, NameInArchive(page, opened.UnpackFolder)}));
        }
    }
    if (printable.empty()) {
        Report(FormatText(_("%s: none of its print pages could be printed."), {file}));
        return 1;
    }

    // Written under a fresh name beside outPdf and renamed at the end, so that a failed job
    // leaves neither a half file nor a damaged earlier output.
    TOutputFile part(outPdf);
    if (!part.IsOpen()) {
        Report(FormatText(_("The PDF file \"%s\" cannot be written: %s"), {outPdf, part.Error()}));
        return 1;
    }
    part.RemoveOnTerminationSignals();
    // A4 turned as the first page is, without margins, so that pages drawn for A4 keep their
    // actual size and larger ones are shrunk onto it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // QPrinter takes a file name only, and a QString would not keep a name that is not UTF-8:
    // it writes into the open file instead, which the system names by its descriptor.
    printer.setOutputFileName(QStringLiteral("/dev/fd/%1").arg(part.Fd()));
    printer.setResolution(JobDpi);
    printer.setDocName(QString::fromStdString(fs::path(file).filename().string()));
    {
        QPdfDocument first;
        first.load(printable.front());
        const QSizeF size = first.pagePointSize(0);
        printer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4),
                        size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        Report(FormatText(_("The PDF file \"%s\" cannot be written."), {outPdf}));
        return 1;
    }
    int printed = 0;
    for (const QString& page : printable) {
        if (printed > 0) printer.newPage();
        try {
            TPDFPrint::PrintToPrinter(printer, page, smShrinkIfNeeded, &painter);
            ++printed;
        } catch (const std::exception& e) {
            Report(FormatText(_("%s: the print page %s cannot be printed: %s"),
                              {file, NameInArchive(page.toStdString(), opened.UnpackFolder), e.what()}));
        }
    }
    const bool written = painter.end();
    if (printed == 0) {
        Report(FormatText(_("%s: none of its print pages could be printed."), {file}));
        return 1;
    }
    if (!written) {
        Report(FormatText(_("The PDF file \"%s\" cannot be written."), {outPdf}));
        return 1;
    }
    if (!part.Commit()) {
        Report(FormatText(_("The PDF file \"%s\" cannot be written: %s"), {outPdf, part.Error()}));
        return 1;
    }
    return 0;
}
