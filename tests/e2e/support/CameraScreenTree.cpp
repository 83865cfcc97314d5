#include "tests/e2e/support/CameraScreenTree.h"

#include "tests/e2e/support/ProcessFixtures.h"

#include <cmath>
#include <regex>
#include <sstream>
#include <vector>

namespace e2e {

namespace camera_screen_tree {

// The line's kind ("view", "text", "layer") and its depth (the spaces after the kind).
bool parse(const std::string& line, std::string& kind, std::size_t& depth) {
    const auto space = line.find(' ');
    if (space == std::string::npos) return false;
    kind = line.substr(0, space);
    if (kind != "view" && kind != "text" && kind != "layer") return false;
    const auto first = line.find_first_not_of(' ', space);
    depth = first == std::string::npos ? 0 : first - space;
    return true;
}

// Frames and alphas to whole hundredths at most: a turn there and back leaves rounding in them.
std::string roundedNumbers(const std::string& line) {
    static const std::regex number(R"(-?\d+\.\d+)");
    std::string out;
    std::sregex_iterator it(line.begin(), line.end(), number), end;
    std::size_t from = 0;
    for (; it != end; ++it) {
        out += line.substr(from, std::size_t(it->position()) - from);
        const double value = std::stod(it->str());
        const double rounded = std::round(value);
        // Alphas (below 1) keep two places; frames go to whole points.
        if (std::fabs(value) < 1) {
            std::ostringstream two;
            two << std::round(value * 100) / 100;
            out += two.str();
        } else {
            out += std::to_string(static_cast<long long>(rounded));
        }
        from = std::size_t(it->position() + it->length());
    }
    return out + line.substr(from);
}

// Adds a line of the tree: a view's frame rounded, a text as it stands, and a text layer holding a
// metered number (which moves from frame to frame) not at all.
void append(std::string& out, const std::string& kind, const std::string& line) {
    const bool metered = kind == "text" && line.find(" layer \"") != std::string::npos &&
                         line.find_first_of("0123456789", line.find(" layer \"")) != std::string::npos;
    if (metered) return;
    out += (kind == "view" ? roundedNumbers(line) : line) + "\n";
}

}  // namespace camera_screen_tree

std::string CameraScreenTree::fromDump(const std::string& dump) {
    std::string out;
    bool inside = false;
    std::size_t rootDepth = 0;
    for (const auto& line : lines(dump)) {
        std::string kind;
        std::size_t depth = 0;
        if (!camera_screen_tree::parse(line, kind, depth)) {
            if (inside) break;
            continue;
        }
        if (!inside) {
            if (kind != "view" || line.find("[MainViewController]") == std::string::npos) continue;
            inside = true;
            rootDepth = depth;
        } else if (kind == "view" && depth <= rootDepth) {
            break;  // the next screen above the camera's
        }
        camera_screen_tree::append(out, kind, line);
    }
    return out;
}

std::string CameraScreenTree::windowFromDump(const std::string& dump) {
    std::string out;
    bool inside = false;
    for (const auto& line : lines(dump)) {
        std::string kind;
        std::size_t depth = 0;
        if (!camera_screen_tree::parse(line, kind, depth)) {
            if (inside) break;
            continue;
        }
        inside = true;
        camera_screen_tree::append(out, kind, line);
    }
    return out;
}

std::string CameraScreenTree::differences(const std::string& before, const std::string& after) {
    const auto a = lines(before), b = lines(after);
    // The longest common subsequence of the two, walked back to the lines that differ.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            out += "+ " + b[j++] + "\n";
        } else {
            out += "- " + a[i++] + "\n";
        }
    }
    return out;
}

}  // namespace e2e
