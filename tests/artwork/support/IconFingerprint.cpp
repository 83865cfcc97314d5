/*
 * Reduces a rendered icon to a few numbers: its size, the box of its painted pixels, their mean
 * colour and a grid of cover digits. The numbers are stored as one line of text per icon, so a
 * later drawing can be compared with the stored one within tolerances instead of pixel by pixel.
 * text and parse must agree on the format, as readBaseline parses what writeBaseline wrote.
 */
#include "tests/artwork/support/IconFingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace icon_test {

namespace icon_fingerprint {

// How far a component may stray from the ground's before the pixel counts as painted: above the
// ground's own rounding, below the faintest edge of a line.
constexpr int kPaintedThreshold = 24;

int component(double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

}  // namespace icon_fingerprint

// With a ground, a pixel counts as painted when its red, green or blue strays far enough from it;
// without one, alpha alone decides.
IconFingerprint IconFingerprint::of(const gfx::Bitmap& image, std::optional<gfx::Color> ground) {
    using namespace icon_fingerprint;
    IconFingerprint f;
    f.width = image.pixelWidth();
    f.height = image.pixelHeight();
    // Left and top start at the far edge so that the first painted pixel lowers them; right and
    // bottom are kept one past the last painted pixel.
    f.left = f.width;
    f.top = f.height;
    std::array<long long, 4> sum{};
    long long count = 0;
    std::array<long long, kGrid * kGrid> cellPainted{}, cellTotal{};
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const auto p = image.pixel(x, y);
            bool painted;
            if (ground) {
                painted = std::abs(p.r - component(ground->red())) > kPaintedThreshold ||
                          std::abs(p.g - component(ground->green())) > kPaintedThreshold ||
                          std::abs(p.b - component(ground->blue())) > kPaintedThreshold;
            } else {
                painted = p.a > kPaintedThreshold;
            }
            // Multiplying before dividing keeps the index inside the grid: with 8 cells over 120
            // pixels, x 119 gives 952 / 120 = 7.
            const int cell = (y * kGrid / f.height) * kGrid + x * kGrid / f.width;
            ++cellTotal[static_cast<std::size_t>(cell)];
            if (!painted) continue;
            ++cellPainted[static_cast<std::size_t>(cell)];
            f.left = std::min(f.left, x);
            f.top = std::min(f.top, y);
            f.right = std::max(f.right, x + 1);
            f.bottom = std::max(f.bottom, y + 1);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            sum[3] += p.a;
            ++count;
        }
    }
    if (count == 0) f.left = f.top = f.right = f.bottom = 0;
    // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
    // Unpainted pixels take no part.
    for (std::size_t i = 0; i < 4; ++i)
        f.mean[i] = count ? static_cast<int>((sum[i] + count / 2) / count) : 0;
    // Scales each cell's painted share to 0 to 9, one digit in the text; a half-painted cell gives
    // 4.5, rounded to 5. Cells without pixels, as in an image smaller than the grid, stay 0.
    for (std::size_t i = 0; i < f.cover.size(); ++i)
        f.cover[i] = cellTotal[i] ? static_cast<int>(std::lround(9.0 * static_cast<double>(cellPainted[i]) /
                                                                static_cast<double>(cellTotal[i])))
                                  : 0;
    return f;
}

std::string IconFingerprint::text() const {
    std::ostringstream out;
    out << width << 'x' << height << ' ' << left << ',' << top << ',' << right << ',' << bottom << ' ' << mean[0] << ','
        << mean[1] << ',' << mean[2] << ',' << mean[3] << ' ';
    for (int c : cover) out << static_cast<char>('0' + c);
    return out.str();
}

std::optional<IconFingerprint> IconFingerprint::parse(const std::string& text) {
    IconFingerprint f;
    char x, c1, c2, c3, c4, c5, c6;
    std::string grid;
    std::istringstream in(text);
    // The grid is read as a string, since a number would lose its leading zeros.
    if (!(in >> f.width >> x >> f.height >> f.left >> c1 >> f.top >> c2 >> f.right >> c3 >> f.bottom >> f.mean[0] >> c4 >>
          f.mean[1] >> c5 >> f.mean[2] >> c6 >> f.mean[3] >> grid))
        return std::nullopt;
    if (x != 'x' || c1 != ',' || c2 != ',' || c3 != ',' || c4 != ',' || c5 != ',' || c6 != ',') return std::nullopt;
    if (grid.size() != f.cover.size()) return std::nullopt;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] < '0' || grid[i] > '9') return std::nullopt;
        f.cover[i] = grid[i] - '0';
    }
    return f;
}

::testing::AssertionResult IconFingerprint::near(const IconFingerprint& expected, const IconFingerprint& actual) {
    auto failure = [&](const std::string& what) {
        return ::testing::AssertionFailure() << what << "\n  expected " << expected.text() << "\n  drawn    " << actual.text();
    };
    // Size comes first because boxes and cells of different sizes cannot be compared; only the
    // first difference found is reported.
    if (expected.width != actual.width || expected.height != actual.height) return failure("another size");
    if (expected.painted() != actual.painted()) return failure(actual.painted() ? "paints where nothing was" : "paints nothing");
    constexpr int kEdge = 3;
    if (std::abs(expected.left - actual.left) > kEdge || std::abs(expected.top - actual.top) > kEdge ||
        std::abs(expected.right - actual.right) > kEdge || std::abs(expected.bottom - actual.bottom) > kEdge)
        return failure("the painted box moved");
    for (std::size_t i = 0; i < 4; ++i)
        if (std::abs(expected.mean[i] - actual.mean[i]) > 10) return failure("another colour");
    // One step of cover may differ: 4 against 5 passes, 4 against 6 fails.
    for (std::size_t i = 0; i < expected.cover.size(); ++i)
        if (std::abs(expected.cover[i] - actual.cover[i]) > 1) return failure("another shape in cell " + std::to_string(i));
    return ::testing::AssertionSuccess();
}

// A file that cannot be opened gives an empty map, and lines that do not parse are left out, so
// both look like missing entries to the caller.
std::map<std::string, IconFingerprint> readBaseline(const std::filesystem::path& file) {
    std::map<std::string, IconFingerprint> entries;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string::npos) continue;
        // emplace keeps the first entry when a name occurs twice.
        if (const auto f = IconFingerprint::parse(line.substr(tab + 1))) entries.emplace(line.substr(0, tab), *f);
    }
    return entries;
}

void writeBaseline(const std::filesystem::path& file, const std::map<std::string, IconFingerprint>& entries) {
    // The stream creates the file but not its directories. Opening it also empties an existing
    // file, so entries must hold the whole family; the map writes them sorted by name.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "# name\tsize painted-box mean-rgba 8x8-cover (ORVELA_WRITE_ARTWORK_BASELINES=1 rewrites this file)\n";
    for (const auto& [name, f] : entries) out << name << '\t' << f.text() << '\n';
}

// The resource directory must be given without a trailing slash, or parent_path would strip only
// the slash and not the last directory.
std::filesystem::path baselineFile(const std::string& family) {
    return std::filesystem::path(ORVELA_RESOURCE_DIR).parent_path() / "tests" / "artwork" / "baselines" / (family + ".txt");
}

}  // namespace icon_test
