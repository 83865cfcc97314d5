#pragma once
// The icon sheets: one PNG per icon family and appearance, every icon of the family drawn at 1x,
// 2x and 3x on a dark ground, in the frames its callers use. The light sheet of a family is
// <family>.png, the dark one <family>-dark.png: the named colours resolve in that appearance.

#include "artwork/IconSheetEntry.h"
#include "platform/foundation/Result.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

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

    // One family's sheet: a row per icon, its three scales side by side; in the light appearance
    // unless another is given (the dark sheet on a darker ground).
    static gfx::Bitmap render(const IconFamily& family);
    static gfx::Bitmap render(const IconFamily& family, gfx::InterfaceStyle style);

    // The file name of a family's sheet in an appearance.
    static std::string fileName(const IconFamily& family, gfx::InterfaceStyle style);

    // Writes the light and the dark sheet of every family into the folder; returns the files
    // written. Stops at the first failure and reports it.
    static foundation::Result<std::vector<std::filesystem::path>> writeAll(const std::filesystem::path& folder);
};
