#pragma once
// Where the application's resources live, and the names the interface looks up in them.

#include <filesystem>
#include <string>
#include <vector>

namespace resources {

// The resource folder (colours, fonts, localisation tables) and the font folder. Both are fixed
// when the program is built.
std::filesystem::path resourceDirectory();
std::filesystem::path fontDirectory();

// The colour names of the asset catalogue that the interface uses.
const std::vector<std::string>& colorNames();

}  // namespace resources
