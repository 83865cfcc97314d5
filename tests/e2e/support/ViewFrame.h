// Where a dump puts a view: each view line ends its class with the view's frame in window points,
// "view   ui::Label (131, 245, 128, 128) ...".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ViewFrame {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double midX() const { return x + w / 2; }
    double midY() const { return y + h / 2; }
    // The middle as a script's `tap` takes it: "x y".
    std::string middle() const;

    // The frame one dump line gives, or nothing when it gives none.
    static std::optional<ViewFrame> of(const std::string& line);
    // The frames of the dump's view lines that hold `part`, in dump order.
    static std::vector<ViewFrame> allOf(const std::string& dump, const std::string& part);
};

}  // namespace e2e
