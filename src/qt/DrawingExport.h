#pragma once
// A drawing written out as the view shows it: a PNG picture, or a PDF or SVG file whose lines are
// vector paths and whose texts are text (selectable in a PDF viewer). All three go through the
// same drawing code as the window, only onto another QPaintDevice.
#include <optional>
#include <string>

class QImage;
class TSymbolCanvas;
class TSymbolFile;

enum class TExportFormat { Png, Pdf, Svg };

// Who writes: a half-written file goes when SIGINT, SIGTERM or SIGHUP ends the program either
// way, but only a job, which has no event loop, needs the signal to remove it; the window finishes
// the write before its event loop takes the signal.
enum class TWriter { Window, Job };

// The format a file name asks for by its extension (any case); none for other names.
std::optional<TExportFormat> ExportFormatOf(const std::string& fileName);

// Draws Doc as View shows it (its size, zoom, place, colours and draw mode; without the selection
// marks) into FileName: PNG at View's pixels, PDF and SVG on a page of View's size at 96 dots per
// inch, drawn four times finer. The file is written under a temporary name and renamed, so an
// earlier file stays whole when writing fails. FileName is used as the bytes it is, never through
// a QString. False, with ErrorText, on failure; std::bad_alloc goes to the caller, with nothing
// left on disk.
bool ExportDrawing(TSymbolFile& doc, const TSymbolCanvas& view, const std::string& fileName,
                   TExportFormat format, std::string& errorText, TWriter writer = TWriter::Window);

// Writes Image as a PNG file under FileName, the same way.
bool WritePngFile(const QImage& image, const std::string& fileName, std::string& errorText,
                  TWriter writer = TWriter::Window);
