/*
 * Works out where the controls of one quick-guide page lie and how each pointer line bends on its
 * way to them. updateTargetFrames derives the frames from the page's size and number, route joins
 * a caption's rectangle to one of those frames, and path turns the points into a shape a layer can
 * draw. The frames must be current before a route is asked for, because route only reads them.
 * Nothing is kept between calls: the input arrives in Page, Captions and TargetFrames.
 */
#include "onboarding/OnboardingPageLayout.h"

std::optional<double> OnboardingPageLayout::updateTargetFrames(const Page& page, TargetFrames& frames) {
    const double W = page.size.width;
    const double H = page.size.height;
    const double midY = H / 2;
    const int n = page.pageNumber;
    if (page.padFrames) {
        switch (n) {
            case 0:
                frames.buttonFrame1 = gfx::Rect{(W - 20) / 2, 20, 20, 2};
                // This tablet layout reads bottomButton where the other tablet pages set it, so
                // the caller has to supply that frame first; without it buttonFrame2 keeps the
                // value it came with.
                if (frames.bottomButton) frames.buttonFrame2 = gfx::Rect{frames.bottomButton->midX() - 10, H, 20, 0};
                // The spacing grows with the page: a height of 1024 gives 624.
                return H - 400;
            case 1:
            case 2:
            case 4:
                frames.buttonFrame1 = gfx::Rect{80, H - 60, n == 1 ? 100.0 : 140.0, 40};
                frames.buttonFrame2 = gfx::Rect{40, H - 60, 40, 40};
                frames.buttonFrame3 = gfx::Rect{80, 20, 40, 40};
                frames.buttonFrame4 = gfx::Rect{20, 20, 40, 40};
                // These squares lie where OnboardingViewController::layOutPad puts its highlight.
                // On a 1000 by 800 page, page 1 gets x 913 and y 292, a 60-point square centred on
                // (943, 322), the centre computed there too. A change on one side needs the same
                // change on the other.
                if (n == 1) frames.bottomButton = gfx::Rect{W - 87, midY - 108, 60, 60};
                if (n == 2) frames.bottomButton = gfx::Rect{W - 165, midY - 30, 60, 60};
                if (n == 4) frames.bottomButton = gfx::Rect{W - 87, midY + 115, 60, 60};
                return std::nullopt;
            case 3:
                frames.buttonFrame1 = gfx::Rect{20, H - 60, 72, 40};
                frames.buttonFrame2 = gfx::Rect{W - 252, H - 60, 72, 40};
                frames.buttonFrame3 = gfx::Rect{(W - 20) / 2, 20, 20, 2};
                frames.bottomButton = gfx::Rect{W - 87, midY + 48, 60, 60};
                return std::nullopt;
            default: return std::nullopt;
        }
    }
    switch (n) {
        case 0:
            frames.buttonFrame1 = gfx::Rect{(W - 20) / 2, 12, 20, 2};
            frames.buttonFrame2 = gfx::Rect{(W - 20) / 2, H, 20, 2};
            break;
        case 1:
        case 2:
        case 4:
            // With a notch the controls start right below the page, at y = H, so a line that ends
            // 4 above its control stops at H - 4. On other phones the frames lie over the page's
            // lower part.
            if (page.isNotchPhone) {
                frames.buttonFrame1 = gfx::Rect{(W - 80) / 2, H, 80, 40};
                frames.buttonFrame2 = gfx::Rect{8, H, 40, 40};
                frames.buttonFrame3 = gfx::Rect{W - 100, H, 40, 40};
                frames.buttonFrame4 = gfx::Rect{W - 52, H, 40, 40};
            } else {
                frames.buttonFrame1 = gfx::Rect{(W - 80) / 2, H - 44, 80, 40};
                frames.buttonFrame2 = gfx::Rect{W - 44, H - 40, 40, 40};
                frames.buttonFrame3 = gfx::Rect{W - 44, H - 88, 40, 40};
                frames.buttonFrame4 = gfx::Rect{W - 44, H - 140, 40, 40};
            }
            break;
        case 3:
            if (page.isNotchPhone) {
                frames.buttonFrame1 = gfx::Rect{40, H, 40, 40};
                frames.buttonFrame2 = gfx::Rect{W - 80, H, 40, 40};
            } else {
                frames.buttonFrame1 = gfx::Rect{W / 2 - 100, H - 44, 80, 40};
                frames.buttonFrame2 = gfx::Rect{W / 2 + 20, H - 44, 80, 40};
            }
            frames.buttonFrame3 = gfx::Rect{(W - 20) / 2, 12, 20, 2};
            break;
        default: break;
    }
    return std::nullopt;
}

std::vector<gfx::Point> OnboardingPageLayout::route(Line line, const Page& page, const Captions& captions,
                                                    const TargetFrames& frames) {
    const int n = page.pageNumber;
    if (n < 0 || n > 4) return {};
    const bool pad = page.padRoutes;
    const bool notch = page.isNotchPhone;
    const double H = page.size.height;
    const bool hasSub4 = captions.sub4.has_value();
    // Pages 1, 2 and 4 share one arrangement of controls, so they share their routes; 0 and 3 have
    // their own.
    const bool plainPage = n == 1 || n == 2 || n == 4;

    switch (line) {
        case Line::line3: {
            if (!captions.sub1 || !frames.buttonFrame1) return {};
            const gfx::Rect s = *captions.sub1, b = *frames.buttonFrame1;
            if (n == 0) return {{s.midX(), s.minY() - 4}, {b.midX(), b.maxY() + 4}};
            // The line goes round to the control's right side. On page 1 of a tablet 800 high the
            // control is {80, 740, 100, 40}: the column is at x 200 and the line ends at (184,
            // 760).
            if (plainPage && pad) {
                const gfx::Point S{s.midX(), s.maxY() + 4};
                return {S, {S.x, S.y + 16}, {b.maxX() + 20, S.y + 16}, {b.maxX() + 20, b.midY()}, {b.maxX() + 4, b.midY()}};
            }
            if (plainPage) return {{s.midX(), s.maxY() + 4}, {b.midX(), b.minY() - 4}};
            // Page 3.
            if (pad) {
                const gfx::Point S{s.minX() + 8, s.maxY() + 4};
                return {S, {S.x, S.y + 32}, {b.midX(), S.y + 32}, {b.midX(), b.minY() - 4}};
            }
            // The horizontal run is measured up from the control, not down from the caption as on
            // a tablet, so it stays at H - 28 whatever the caption's height.
            if (notch) {
                const gfx::Point S{s.minX() + 8, s.maxY() + 4};
                return {S, {S.x, b.minY() - 28}, {b.midX(), b.minY() - 28}, {b.midX(), b.minY() - 4}};
            }
            // Both ends take their x from the control, which keeps the line vertical when the
            // caption's middle is elsewhere.
            return {{b.midX(), s.maxY() + 4}, {b.midX(), b.minY() - 4}};
        }
        case Line::line2: {
            if (!captions.sub2) return {};
            const gfx::Rect s = *captions.sub2;
            // On a tablet the second caption of page 0 points at the marked button; buttonFrame2
            // is not used for it.
            if (n == 0 && pad) {
                if (!frames.bottomButton) return {};
                const gfx::Rect bb = *frames.bottomButton;
                const gfx::Point S{s.midX(), s.minY() - 8};
                return {S, {S.x, bb.midY()}, {bb.minX() - 16, bb.midY()}};
            }
            if (!frames.buttonFrame2) return {};
            const gfx::Rect b = *frames.buttonFrame2;
            if (n == 0) return {{s.midX(), s.maxY() + 4}, {b.midX(), b.minY() - 8}};
            if (plainPage) {
                // The run to the lower left corner uses a fixed column at x 100. With H = 800 it
                // turns at y 700, goes left to x 40 and ends at y 736.
                if (hasSub4 && pad) {
                    const gfx::Point S{s.minX() - 4, s.midY()};
                    return {S, {100, S.y}, {100, b.minY() - 40}, {b.minX(), b.minY() - 40}, {b.minX(), b.minY() - 4}};
                }
                if (notch) {
                    const gfx::Point S{s.minX() - 4, s.midY()};
                    return {S, {b.midX() + 36, S.y}, {b.midX() + 36, b.minY() - 28}, {b.midX(), b.minY() - 28},
                            {b.midX(), b.minY() - 4}};
                }
                // On a phone 400 wide without a notch, the columns of line2, line1 and line4 stand
                // at x 328, 336 and 376, so their vertical runs do not cover one another.
                if (hasSub4) {
                    const gfx::Point S{s.maxX() + 4, s.midY()};
                    return {S, {b.minX() - 28, S.y}, {b.minX() - 28, b.midY()}, {b.minX() - 4, b.midY()}};
                }
                const gfx::Point S{s.minX() - 4, s.midY()};
                return {S, {b.minX() - 12, S.y}, {b.minX() - 12, b.minY() - 4}, {b.minX(), b.minY() - 4}};
            }
            // Page 3.
            if (pad) {
                const gfx::Point S{s.maxX() - 8, s.maxY() + 4};
                return {S, {S.x, S.y + 32}, {b.midX(), S.y + 32}, {b.midX(), b.minY() - 4}};
            }
            if (notch) {
                const gfx::Point S{s.maxX() - 8, s.maxY() + 4};
                return {S, {S.x, b.minY() - 28}, {b.midX(), b.minY() - 28}, {b.midX(), b.minY() - 4}};
            }
            return {{b.midX(), s.maxY() + 4}, {b.midX(), b.minY() - 4}};
        }
        case Line::line1: {
            if (!captions.sub3) return {};
            const gfx::Rect s = *captions.sub3;
            // The fourth caption decides the third one's target: on a tablet line1 then takes
            // buttonFrame4 and leaves buttonFrame3 to line4, on a phone it is the other way round.
            if (hasSub4) {
                if (pad) {
                    if (!frames.buttonFrame4) return {};
                    const gfx::Rect b = *frames.buttonFrame4;
                    const gfx::Point S{s.minX() - 4, s.midY()};
                    return {S, {100, S.y}, {100, b.maxY() + 20}, {b.midX(), b.maxY() + 20}, {b.midX(), b.maxY() + 4}};
                }
                if (!frames.buttonFrame3) return {};
                const gfx::Rect b = *frames.buttonFrame3;
                const gfx::Point S{s.maxX() + 4, s.midY()};
                if (notch) return {S, {b.midX(), S.y}, {b.midX(), b.minY() - 4}};
                return {S, {b.minX() - 20, S.y}, {b.minX() - 20, b.midY()}, {b.minX() - 4, b.midY()}};
            }
            if (pad && n != 3) {
                if (!frames.bottomButton) return {};
                const gfx::Rect bb = *frames.bottomButton;
                const gfx::Point S{s.maxX() + 4, s.midY()};
                return {S, {S.x, S.y + 156}, {bb.maxX() + 4, S.y + 156}, {bb.maxX() + 4, bb.midY()}};
            }
            if (!frames.buttonFrame3) return {};
            const gfx::Rect b = *frames.buttonFrame3;
            if (n == 3) {
                const gfx::Point S{s.midX(), s.minY() - 4};
                // The target is the thin bar at the top. A tablet's line stops 4 below it, at y
                // 26; a phone's line touches it at y 14.
                return {S, {b.midX(), S.y}, {b.midX(), pad ? b.maxY() + 4 : b.maxY()}};
            }
            const gfx::Point S{s.maxX() + 4, s.midY()};
            return {S, {b.midX(), S.y}, {b.midX(), b.minY() - 4}};
        }
        case Line::line4: {
            if (!captions.sub4) return {};
            const gfx::Rect s = *captions.sub4;
            if (pad) {
                if (!frames.buttonFrame3) return {};
                const gfx::Rect b = *frames.buttonFrame3;
                const gfx::Point S{s.midX(), s.minY() - 4};
                return {S, {S.x, S.y - 16}, {180, S.y - 16}, {180, b.midY()}, {b.maxX() + 4, b.midY()}};
            }
            if (!frames.buttonFrame4) return {};
            const gfx::Rect b = *frames.buttonFrame4;
            const gfx::Point S{s.maxX() + 4, s.midY()};
            return {S, {b.midX(), S.y}, {b.midX(), b.minY() - 4}};
        }
        case Line::lineFinal: {
            if (!captions.final || !frames.bottomButton) return {};
            const gfx::Rect f = *captions.final, bb = *frames.bottomButton;
            const gfx::Point S{f.midX(), f.maxY() + 8};
            if (pad) return {S, {S.x, S.y + 156}, {bb.midX(), S.y + 156}, {bb.midX(), bb.maxY() + 8}};
            // On a phone the turn lies halfway between the start and the end at H - 8, and the
            // button gives only its x. With S.y = 400 and H = 608 the turn is at 500 and the end
            // at 600.
            const double m = (S.y + H - 8) / 2;
            return {S, {S.x, m}, {bb.midX(), m}, {bb.midX(), H - 8}};
        }
    }
    return {};
}

gfx::Path OnboardingPageLayout::path(const std::vector<gfx::Point>& route) {
    gfx::Path path;
    // This also keeps size() - 1 below from wrapping round on an empty route.
    if (route.size() < 2) return path;
    path.moveTo(route.front());
    for (std::size_t i = 1; i < route.size(); ++i) path.lineTo(route[i]);
    // The way back starts at the point before the last, so A, B, C becomes A, B, C, B, A. Testing
    // before the decrement lets the unsigned index reach 0 and stop there.
    for (std::size_t i = route.size() - 1; i-- > 0;) path.lineTo(route[i]);
    path.closePath();
    return path;
}
