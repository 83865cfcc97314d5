/*
 * Gives the folders set at build time and the list of colour names.
 */
#include "platform/resources/Resources.h"

namespace resources {

std::filesystem::path resourceDirectory() {
    return ORVELA_RESOURCE_DIR;
}

std::filesystem::path fontDirectory() {
    return ORVELA_FONT_DIR;
}

const std::vector<std::string>& colorNames() {
    // Built on first use and kept for the run, so callers may hold the returned reference.
    static const std::vector<std::string> names = {
        "Orange", "Grey", "GreyBright", "White", "Blue", "Green", "Red", "Cyan", "Tint",
        "Tint Dark", "Background", "Subtitle", "PSBHighlight", "PSBBackground", "Grid Color", "Golden Hour Orange",
        "Golden Hour Blue"};
    return names;
}

}  // namespace resources
