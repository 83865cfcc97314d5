#pragma once
// Where the controls a quick-guide page explains lie on the page (the target frames, worked out
// on every layout pass), and the route of each pointer line from its caption to its control.
//
// W and H are the page's width and height. A route runs from a point S beside the caption through
// its corners to a point T beside the target; the line's path goes there and back again along the
// same points, so that drawing the first half of the path draws the line to the control.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <optional>
#include <vector>

class OnboardingPageLayout {
public:
    // The frames of the controls the captions describe (buttonFrame1 ... 4) and of the marked
    // camera-screen button, in the page's coordinates.
    struct TargetFrames {
        std::optional<gfx::Rect> buttonFrame1;
        std::optional<gfx::Rect> buttonFrame2;
        std::optional<gfx::Rect> buttonFrame3;
        std::optional<gfx::Rect> buttonFrame4;
        std::optional<gfx::Rect> bottomButton;
    };

    // The captions of step 2 and the final caption, in the page's coordinates; a page may leave
    // any of them out.
    struct Captions {
        std::optional<gfx::Rect> sub1, sub2, sub3, sub4, final;
    };

    // The five lines: line3 belongs to the first caption, line2 to the second, line1 to the third,
    // line4 to the fourth and lineFinal to the final caption.
    enum class Line { line1, line2, line3, line4, lineFinal };

    struct Page {
        int pageNumber = 0;
        // The tablet layout of the frames (the pad idiom exactly).
        bool padFrames = false;
        // The tablet routes (any idiom but phone).
        bool padRoutes = false;
        bool isNotchPhone = false;
        gfx::Size size;
    };

    // Sets the frames of the page's layout; a frame the layout does not name keeps its value.
    // Returns the main stack's spacing where the layout sets it (page 0 of a tablet).
    static std::optional<double> updateTargetFrames(const Page& page, TargetFrames& frames);

    // The route's points, S first and T last; empty where the line's caption or target is missing
    // or the page has no such line.
    static std::vector<gfx::Point> route(Line line, const Page& page, const Captions& captions,
                                         const TargetFrames& frames);
    // The line's path: the route there and back, closed. Empty for an empty route.
    static gfx::Path path(const std::vector<gfx::Point>& route);
};
