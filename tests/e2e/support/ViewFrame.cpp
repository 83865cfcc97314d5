/*
 * Picks view frames out of a dump's text, line by line, and turns a frame into the point a script
 * taps.
 */
#include "tests/e2e/support/ViewFrame.h"

#include <cstdio>
#include <sstream>

namespace e2e {

std::string ViewFrame::middle() const {
    std::ostringstream out;
    // (131, 245, 128, 128) gives "195 309".
    out << midX() << ' ' << midY();
    return out.str();
}

std::optional<ViewFrame> ViewFrame::of(const std::string& line) {
    const auto open = line.find(" (");
    ViewFrame f;
    // All four numbers must be read; a line with fewer gives no frame.
    if (open == std::string::npos || std::sscanf(line.c_str() + open, " (%lf, %lf, %lf, %lf)", &f.x, &f.y, &f.w, &f.h) != 4)
        return std::nullopt;
    return f;
}

std::vector<ViewFrame> ViewFrame::allOf(const std::string& dump, const std::string& part) {
    std::vector<ViewFrame> found;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        // The line must start with "view "; an empty `part` matches every such line.
        if (line.rfind("view ", 0) != 0 || line.find(part) == std::string::npos) continue;
        if (const auto f = of(line)) found.push_back(*f);
    }
    return found;
}

}  // namespace e2e
