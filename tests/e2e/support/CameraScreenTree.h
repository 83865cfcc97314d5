// The camera screen's view tree as a host `dump` writes it, reduced to what a visit to another
// screen must give back: each view with its class, controller, frame (to whole points), label and
// what keeps it from being seen or touched (hidden, alpha, no touches), the texts of its labels and
// buttons, and its named layers with their opacity. What legitimately changes between two looks
// is left out: the screens above the camera screen and the metered values a text layer shows (ISO,
// duration, bias, lens position: any text with a digit).
#pragma once

#include <string>

namespace e2e {

class CameraScreenTree {
public:
    // The tree under the camera controller's view in the dump's text; empty when there is none.
    static std::string fromDump(const std::string& dump);
    // The whole window's tree, the screens above the camera screen included, reduced the same way.
    static std::string windowFromDump(const std::string& dump);
    // The lines of `after` that differ from `before`, marked "-" (gone) and "+" (come), in order;
    // empty when the trees are the same.
    static std::string differences(const std::string& before, const std::string& after);
};

}  // namespace e2e
