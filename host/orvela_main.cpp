// The orvela executable. Until the application's screens exist it renders the icon sheets:
// one PNG per icon family under <data folder>/icon-sheets, where the data folder is --home DIR,
// or $XDG_DATA_HOME/orvela, or ~/.local/share/orvela.
#include "host/IconSheet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void usage() {
    std::fputs("usage: orvela [--home DIR] [--icon-sheets DIR]\n", stderr);
}

std::filesystem::path dataFolder(const std::string& home) {
    if (!home.empty()) return home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "orvela";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local/share/orvela";
    return std::filesystem::current_path() / "orvela-data";
}

}  // namespace

int main(int argc, char** argv) {
    std::string home, sheets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--home" || arg == "--icon-sheets") && i + 1 < argc) {
            (arg == "--home" ? home : sheets) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "orvela: unknown argument '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    const std::filesystem::path folder = sheets.empty() ? dataFolder(home) / "icon-sheets"
                                                        : std::filesystem::path(sheets);
    std::string error;
    const auto written = IconSheet::writeAll(folder, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "orvela: %s\n", error.c_str());
        return 1;
    }
    for (const auto& path : written) std::printf("%s\n", path.c_str());
    return 0;
}
