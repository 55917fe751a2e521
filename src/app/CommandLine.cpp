/*
 * Turns the program's argument list into one TCommandLine and holds the help text.
 * ParseCommandLine reads the arguments once, left to right, setting job flags and option values;
 * it returns a Usage result at the first option with a missing or bad value, and returns at once
 * for --help and --version. After the loop, cross-checks reject combined jobs, options given
 * without their job, a handle that is not a number, a wrong output extension, several files or no
 * file. The one flag left set then picks the job, or Window when none is set.
 */
#include "app/CommandLine.h"

#include "base/Translate.h"
#include "qt/DrawingExport.h"

#include <cctype>
#include <charconv>

namespace {

// Splits at the first 'x', and each side must be a whole positive int with nothing left over.
// "1024x768" gives 1024 and 768, while "1024x", "x768", "0x10", "10x20x30" (its height part
// "20x30" has text left) and sides too large for an int all fail.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto parse = [](std::string_view t, int& v) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // Any size that is a number: the render job says when it is too large to make.
        return ec == std::errc() && p == t.data() + t.size() && v > 0;
    };
    return parse(std::string_view(s).substr(0, x), w) && parse(std::string_view(s).substr(x + 1), h);
}

// Compares the last four characters without regard to case, so "Plan.PDF" passes. Names shorter
// than four characters fail, and ".pdf" alone passes.
bool EndsWithPdf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& ch : ext)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".pdf";
}

// The whole string must be one int. from_chars takes a leading '-' but not '+' or spaces, so "-3"
// passes, while "+3", " 3" and the empty string fail.
bool ParseInteger(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// As ParseInteger, but zero and negative numbers fail too.
bool ParsePositive(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v > 0;
}

// The result carries only the job and the message; main prints the message, then UsageText, and
// exits with status 2.
TCommandLine Usage(std::string error) {
    TCommandLine c;
    c.Job = TCommandLine::TJob::Usage;
    c.Error = std::move(error);
    return c;
}

} // namespace

// Laid out as help2man reads it, for the manual page is written from it: the "Usage:" and "or:"
// lines make the synopsis, and each option or value with its description makes one entry.
std::string UsageText() {
    return _("Usage: korvane-viewer [FILE]\n"
             "  or:  korvane-viewer --render OUT [OPTION]... FILE\n"
             "  or:  korvane-viewer --dump FILE\n"
             "  or:  korvane-viewer --datasheet FILE HANDLE\n"
             "  or:  korvane-viewer --print OUT.pdf FILE\n"
             "  or:  korvane-viewer --bom [--units metric|imperial] [--csv] FILE\n"
             "  or:  korvane-viewer --help | --version\n"
             "\n"
             "FILE is a schematic (.kdf), a symbol (.sym), a ZIP package (.zip) or a packed\n"
             "drawing archive (.kdx). Without an option the viewer window opens it; a viewer\n"
             "already running takes it over.\n"
             "\n"
             "Options:\n"
             "  --render OUT        draw FILE as the window shows it after opening, into a PNG\n"
             "                      picture, or a PDF or SVG file with lines and texts as\n"
             "                      vectors (OUT.png, OUT.pdf, OUT.svg); --size, --background,\n"
             "                      --group-mode and --sheet go with it\n"
             "  --size WxH          the picture's size in pixels (default 1024x768)\n"
             "  --background black  draw on black (the default)\n"
             "  --background white  draw on white\n"
             "  --group-mode MODE   how groups are drawn (default: as the file says):\n"
             "  --group-mode main   in the colours of their main groups\n"
             "  --group-mode none1  without group colours (the step after main)\n"
             "  --group-mode sub    in the colours of their sub groups\n"
             "  --group-mode none2  without group colours (the step after sub)\n"
             "  --sheet N           draw sheet N alone (numbered from 1, as the window lists\n"
             "                      them)\n"
             "  --dump              print the opened document as JSON\n"
             "  --datasheet FILE HANDLE\n"
             "                      look up the datasheets of the component with that handle\n"
             "                      as \"Show Datasheet...\" does, and print the path of each\n"
             "                      one found\n"
             "  --print OUT.pdf     print the pages of a packed drawing archive's print\n"
             "                      preview into a PDF file\n"
             "  --bom               print the bill of materials, one row per record of each\n"
             "                      component, as tab-separated text\n"
             "  --units UNITS       metric or imperial values for --bom and --render\n"
             "                      (default: as the window shows them)\n"
             "  --csv               with --bom: CSV for spreadsheets instead of tab-separated\n"
             "                      text\n"
             "  --help              this text\n"
             "  --version           the program's version\n"
             "  --                  ends the options: what follows is FILE, even when it\n"
             "                      begins with \"-\"\n"
             "\n"
             "Exit status: 0 done; 1 FILE could not be opened, or has no such sheet, no\n"
             "datasheet or no print pages; 2 wrong usage.\n");
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // Starts from the struct's defaults, which stay in place for every option not given.
    TCommandLine c;
    // One flag per job without a field of its own; at most one may be set, which is checked after
    // the loop.
    bool render = false, dump = false, dataSheet = false, print = false, bom = false;
    std::string handle;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" every argument is a file, also one whose name begins with "-".
        if (optionsEnded) {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Takes the following argument as the option's value and moves i past it, so that value is
        // not read again as an option; it gives false when the list has ended. A value that looks
        // like an option is taken as well: "--render --dump" makes "--dump" the output name rather
        // than a second job.
        auto next = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Returns at once, so arguments after it are not checked: "--help --bogus" still prints
        // the help.
        if (a == "--help" || a == "-h") {
            c.Job = TCommandLine::TJob::Help;
            return c;
        } else if (a == "--version") {
            c.Job = TCommandLine::TJob::Version;
            return c;
        } else if (a == "--dump") {
            dump = true;
        } else if (a == "--bom") {
            bom = true;
        } else if (a == "--csv") {
            // Options may come in any order, and a repeated one keeps its last value; whether they
            // fit the job is checked after the loop.
            c.Csv = true;
        } else if (a == "--units") {
            std::string s;
            // Values are matched exactly, so "Metric" is refused.
            if (!next(s) || (s != "metric" && s != "imperial"))
                return Usage(_("--units is metric or imperial"));
            c.MetricUnits = s == "metric";
        } else if (a == "--datasheet") {
            dataSheet = true;
            std::string file;
            // Takes two values. The file joins the plain file arguments, so any other file given
            // leads to "only one file can be given"; the handle is checked to be a number only
            // after the loop.
            if (!next(file) || !next(handle))
                return Usage(_("--datasheet needs a FILE and a component HANDLE"));
            files.push_back(file);
        } else if (a == "--print") {
            print = true;
            if (!next(c.OutPdf)) return Usage(_("--print needs the name of the PDF file to write"));
        } else if (a == "--render") {
            render = true;
            if (!next(c.OutPng)) return Usage(_("--render needs the name of the file to write"));
        } else if (a == "--size") {
            std::string s;
            if (!next(s) || !ParseSize(s, c.Width, c.Height))
                return Usage(_("--size needs WIDTHxHEIGHT, e.g. 1024x768"));
        } else if (a == "--background") {
            std::string s;
            if (!next(s) || (s != "black" && s != "white")) return Usage(_("--background is black or white"));
            c.WhiteBackground = s == "white";
        } else if (a == "--sheet") {
            std::string s;
            int n = 0;
            if (!next(s) || !ParsePositive(s, n)) return Usage(_("--sheet needs a sheet number: 1, 2, ..."));
            // Stays numbered from 1 as the user wrote it; the render job subtracts 1.
            c.Sheet = n;
        } else if (a == "--group-mode") {
            std::string s;
            if (!next(s)) return Usage(_("--group-mode is main, none1, sub or none2"));
            if (s == "main")
                c.GroupMode = drawMainGroups;
            else if (s == "none1")
                c.GroupMode = drawNoGroups1;
            else if (s == "sub")
                c.GroupMode = drawSubGroups;
            else if (s == "none2")
                c.GroupMode = drawNoGroups2;
            else
                return Usage(_("--group-mode is main, none1, sub or none2"));
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return Usage(FormatText(_("unknown option %s"), {a}));
        } else {
            files.push_back(a);
        }
    }
    if (int(render) + int(dump) + int(dataSheet) + int(print) + int(bom) > 1)
        return Usage(_("--render, --dump, --datasheet, --print and --bom cannot be combined"));
    if (c.Csv && !bom) return Usage(_("--csv goes with --bom"));
    // Tests whether --units was given at all, so "--units imperial" without a job is refused just
    // as "--units metric" is.
    if (c.MetricUnits && !bom && !render) return Usage(_("--units goes with --bom or --render"));
    if (dataSheet && !ParseInteger(handle, c.Handle)) return Usage(_("--datasheet needs a number as HANDLE"));
    if (print && !EndsWithPdf(c.OutPdf))
        return Usage(_("--print writes a PDF file: the name must end in .pdf"));
    if (c.Sheet && !render) return Usage(_("--sheet goes with --render"));
    // The name says the format: PNG data under another name would mislead whoever opens it.
    if (render && !ExportFormatOf(c.OutPng))
        return Usage(_("--render writes PNG, PDF or SVG files: the name must end in .png, .pdf or .svg"));
    if (files.size() > 1) return Usage(_("only one file can be given"));
    // --datasheet is not listed because its own argument always supplies a file; the window may
    // start without one.
    if ((render || dump || print || bom) && files.empty()) return Usage(_("no file given"));
    if (!files.empty()) c.File = files.front();
    // At most one flag is still set here, so the chain only maps it to its job; with none set, the
    // window opens.
    c.Job = render      ? TCommandLine::TJob::Render
            : dump      ? TCommandLine::TJob::Dump
            : dataSheet ? TCommandLine::TJob::DataSheet
            : print     ? TCommandLine::TJob::Print
            : bom       ? TCommandLine::TJob::Bom
                        : TCommandLine::TJob::Window;
    return c;
}
