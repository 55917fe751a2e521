#pragma once
// The --render job: draws a drawing file the way the window shows it right after opening (zoomed
// to the whole drawing) and saves it as a PNG picture, or a PDF or SVG file. Needs no display.
#include <optional>
#include <string>

#include "base/DrawTypes.h"

struct RenderOptions {
    std::string OutPng;
    int Width = 1024;
    int Height = 768;
    bool WhiteBackground = false;
    // Unset: the group draw mode stored in the file.
    std::optional<TSymbolGroupDrawMode> GroupMode;
    // Unset: the whole drawing; else the sheet numbered from 1, shown alone.
    std::optional<int> Sheet;
    // Unset: the units the window shows, from the user's settings.
    std::optional<bool> MetricUnits;
    std::string File;
};

// Exit status: 0 done; 1 the file could not be opened, has no such sheet, the picture would be
// larger than 16384 pixels a side, memory ran out or the file was not written (one line on
// stderr, and no file or part of one left); 2 an image size without pixels.
int RunRenderJob(const RenderOptions& options);
