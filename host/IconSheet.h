#pragma once
// The icon sheets: one PNG per icon family, every icon of the family drawn at 1x, 2x and 3x on
// a dark ground, in the frames its callers use.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Bitmap.h"

#include <filesystem>
#include <string>
#include <vector>

struct IconFamily {
    std::string name;
    std::vector<artwork::IconEntry> icons;
};

class IconSheet {
public:
    // Every family of icon artwork built so far.
    static std::vector<IconFamily> families();

    // One family's sheet: a row per icon, its three scales side by side.
    static gfx::Bitmap render(const IconFamily& family);

    // Writes <folder>/<family>.png for every family; returns the files written. Stops at the
    // first failure and reports it in error.
    static std::vector<std::filesystem::path> writeAll(const std::filesystem::path& folder,
                                                       std::string* error);
};
