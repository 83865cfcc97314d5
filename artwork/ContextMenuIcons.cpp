#include "artwork/ContextMenuIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/LightSourcePictures.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <optional>

namespace context_menu_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, Q = artwork::EdgeKind::threeQuarter;

// The pre-transform of a routine: scale by s, then translate by fractions of the frame.
struct Placement {
    double scale;
    double dx, dy;           // fractions
    bool dyFromWidth = false;
};

struct Canvas {
    std::shared_ptr<Context> ctx;
    Color ink;
};

// The context with the ink of the appearance (or white) and the routine's pre-transform applied;
// nothing, and nothing changed, without a context or without room.
std::optional<Canvas> begin(const char* routine, const Rect& frame, const Placement& placement,
                            bool white = false) {
    auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return std::nullopt;
    const Color ink = white ? Color::white() : artwork::interfaceInk();
    artwork::scaleThenTranslate(*ctx, placement.scale, placement.dx * frame.width(),
                                placement.dy * (placement.dyFromWidth ? frame.width() : frame.height()));
    return Canvas{std::move(ctx), ink};
}

// Each pre-transform of the family.
constexpr Placement kAutoPlacement{1.4, -0.14, -0.1, true};
constexpr Placement kLockPlacement{1.5, -0.167, -0.167};
constexpr Placement kScenePlacement{1.4, -0.15, -0.12};
constexpr Placement kMacroPlacement{1.5, -0.167, -0.14};
constexpr Placement kShadePlacement{1.3, -0.155, -0.125};
constexpr Placement kCloudyPlacement{1.35, -0.13, -0.135};
constexpr Placement kLampPlacement{1.4, -0.145, -0.145};  // daylight, fluorescent, tungsten

void fillThenStrokeIn(Context& ctx, const Path& path, double lineWidth, const Color& ink) {
    artwork::fillThenStroke(ctx, path, ink, lineWidth, ink);
}

// --- Letter A -----------------------------------------------------------------------------------

// Up the left leg to the flat apex, down the right leg, back up to the crossbar and across it.
constexpr auto kLetterA = std::to_array<OutlineRow>({
    {M, 0.375, 0.675}, {L, 0.485, 0.325}, {L, 0.515, 0.325}, {L, 0.625, 0.675},
    {L, 0.598, 0.5875}, {L, 0.403, 0.5875}, {L, 0.375, 0.675}, {Z},
});

// --- Peaks --------------------------------------------------------------------------------------

// The large peak: from its foot along the base to its rounded lower left corner, up to its
// rounded summit and down its right flank, which turns back short of the small peak and runs
// down parallel to the small peak's left flank. Its corner and summit just touch G's left and top
// edges.
constexpr auto kLargePeak = std::to_array<OutlineRow>({
    {M, 0.40617, 1},
    {L, 0.34617, 1},
    {L, 0.03852, 1},
    {C, 0.00591, 0.915, 0.00303, 1, -0.00818, 0.94758},
    {L, 0.39048, 0.02611},
    {C, 0.45576, 0.02626, 0.40558, -0.00878, 0.44075, -0.00867},
    {L, 0.62882, 0.42904},
    {L, 0.64152, 0.45667},
    {L, 0.6287, 0.4879},
    {L, 0.41719, 0.97401},
    {L, 0.40617, 1},
    {Z},
});
// The small peak, its lower right corner just touching G's right edge.
constexpr auto kSmallPeak = std::to_array<OutlineRow>({
    {M, 0.80181, 0.47056},
    {L, 0.99409, 0.915},
    {C, 0.96148, 1, 1.00818, 0.94758, 0.99698, 1},
    {L, 0.50769, 1},
    {C, 0.5443, 0.915, 0.48269, 1, 0.52842, 0.95171},
    {L, 0.73659, 0.47056},
    {C, 0.80181, 0.47056, 0.75049, 0.43844, 0.78791, 0.43844},
    {Z},
});

// --- Flower -------------------------------------------------------------------------------------

// The left leaf, pointed at both ends, in fractions of the frame: along its lower edge to the
// inner tip, back along its upper edge to the outer tip. The right leaf is its mirror image.
constexpr auto kLeftLeaf = std::to_array<OutlineRow>({
    {M, 0.36186, 0.65815},
    {C, 0.42731, 0.67906, 0.38033, 0.67169, 0.40485, 0.67457},
    {C, 0.44375, 0.68125, 0.43273, 0.68014, 0.43823, 0.68097},
    {C, 0.35064, 0.52935, 0.42413, 0.6252, 0.39853, 0.56447},
    {C, 0.28519, 0.50844, 0.33217, 0.51581, 0.30765, 0.51293},
    {C, 0.26875, 0.50625, 0.27977, 0.50736, 0.27427, 0.50653},
    {C, 0.36186, 0.65815, 0.28837, 0.5623, 0.31397, 0.62303},
    {Z},
});

// The head: snapped across, on three-quarter points down.
constexpr artwork::EdgeBox kFlowerHead{0.4, 0.26875, 0.6, 0.46875, S, Q, S, Q};

// --- Lamps --------------------------------------------------------------------------------------

// The glass, clockwise from the top of the neck's right side, with the filament cut out of it: a
// channel down from the neck's top edge into a bar with round ends (the left end reaching 0.3 at
// 0.68542, the right end 0.7 at 0.68958; the two are point reflections of each other).
constexpr auto kBulbGlass = std::to_array<OutlineRow>({
    {M, 0.7, 0.25},
    {L, 0.7, 0.40102},
    {C, 1, 0.6875, 0.88224, 0.45072, 1, 0.56323},
    {C, 0.5, 1, 1, 0.86009, 0.77614, 1},
    {C, 0, 0.6875, 0.22386, 1, 0, 0.86009},
    {C, 0.22843, 0.42507, 0, 0.58147, 0.08599, 0.48265},
    {C, 0.29999, 0.401, 0.25121, 0.41586, 0.27513, 0.40778},
    {L, 0.3, 0.25},
    {L, 0.43333, 0.25},
    {L, 0.43333, 0.64583},
    {L, 0.40066, 0.64583},
    {C, 0.3, 0.68542, 0.34543, 0.64583, 0.3, 0.66355},
    {C, 0.40191, 0.72917, 0.3, 0.70958, 0.34563, 0.72917},
    {L, 0.59934, 0.72917},
    {C, 0.7, 0.68958, 0.65457, 0.72917, 0.7, 0.71145},
    {C, 0.59809, 0.64583, 0.7, 0.67042, 0.65437, 0.64583},
    {L, 0.56667, 0.64583},
    {L, 0.56667, 0.25},
    {Z},
});

}  // namespace context_menu_icons

void drawContextMenuAutoIcon(const gfx::Rect& frame) {
    const auto canvas = context_menu_icons::begin(__func__, frame,
                                                  context_menu_icons::kAutoPlacement, true);
    if (!canvas) return;
    artwork::strokeRoundJoined(*canvas->ctx, artwork::outlinePath(frame,
        context_menu_icons::kLetterA), 2, canvas->ink);
}

void drawContextMenuLockIcon(const gfx::Rect& frame) {
    const auto canvas = context_menu_icons::begin(__func__, frame,
                                                  context_menu_icons::kLockPlacement);
    if (!canvas) return;
    gfx::Context& ctx = *canvas->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.325, 0.275, 0.675, 0.75);
    artwork::fillIn(ctx, gfx::Path::roundedRect(artwork::snappedBox(g, 0, 0.42105, 1, 1), 2.25),
                    canvas->ink);
    gfx::Path shackle = gfx::Path::roundedRect(artwork::snappedBox(g, 0.21429, 0, 0.78571, 0.84211),
                                               4);
    shackle.lineWidth = 2;
    artwork::strokeIn(ctx, shackle, canvas->ink);
}

void drawContextMenuSceneIcon(const gfx::Rect& frame) {
    const auto canvas = context_menu_icons::begin(__func__, frame,
                                                  context_menu_icons::kScenePlacement);
    if (!canvas) return;
    const gfx::Rect g = artwork::snappedBox(frame, 0.17496, 0.25, 0.82504, 0.7);
    artwork::fillIn(*canvas->ctx, artwork::outlinePath(g, context_menu_icons::kLargePeak),
                    canvas->ink);
    artwork::fillIn(*canvas->ctx, artwork::outlinePath(g, context_menu_icons::kSmallPeak),
                    canvas->ink);
}

void drawContextMenuMacroIcon(const gfx::Rect& frame) {
    const auto canvas = context_menu_icons::begin(__func__, frame,
                                                  context_menu_icons::kMacroPlacement);
    if (!canvas) return;
    gfx::Context& ctx = *canvas->ctx;
    context_menu_icons::fillThenStrokeIn(ctx, artwork::outlinePath(frame,
        context_menu_icons::kLeftLeaf), 1.5, canvas->ink);
    context_menu_icons::fillThenStrokeIn(ctx, artwork::outlinePath(frame,
        context_menu_icons::kLeftLeaf, true), 1.5, canvas->ink);
    context_menu_icons::fillThenStrokeIn(ctx,
                                         gfx::Path::oval(context_menu_icons::kFlowerHead.in(frame)),
                                         1.5, canvas->ink);
}

void drawContextMenuResetBiasIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color ink = artwork::interfaceInk();
    ctx->setShouldSmoothFonts(true);
    // A large zero, then a no-break space and "EV" smaller and heavier.
    const gfx::Font zeroFont = gfx::Font::systemFont(27, gfx::FontWeight::semibold);
    gfx::TextAttributes attributes;
    attributes.font = zeroFont;
    attributes.foregroundColor = ink;
    attributes.alignment = gfx::TextAlignment::center;
    gfx::AttributedString label("0\u00A0EV", attributes);
    gfx::TextAttributes letters;
    letters.font = gfx::Font::systemFont(19, gfx::FontWeight::heavy);
    label.addAttributes(letters, {1, 3});
    // The rectangle does not follow the frame's origin, and its height stays 36.
    ctx->drawText(label, {0, (frame.height() - zeroFont.lineHeight()) / 2, frame.width(), 36});
}

void drawContextMenuShadeIcon(const gfx::Rect& frame) {
    if (const auto canvas = context_menu_icons::begin(__func__, frame,
                                                      context_menu_icons::kShadePlacement))
        artwork::paintShadePicture(*canvas->ctx, frame, canvas->ink);
}

void drawContextMenuCloudyIcon(const gfx::Rect& frame) {
    if (const auto canvas = context_menu_icons::begin(__func__, frame,
                                                      context_menu_icons::kCloudyPlacement))
        artwork::paintCloudPicture(*canvas->ctx, frame, canvas->ink);
}

void drawContextMenuDaylightIcon(const gfx::Rect& frame) {
    if (const auto canvas = context_menu_icons::begin(__func__, frame,
                                                      context_menu_icons::kLampPlacement))
        artwork::paintSunPicture(*canvas->ctx, frame, canvas->ink);
}

void drawContextMenuFluorescentIcon(const gfx::Rect& frame) {
    if (const auto canvas = context_menu_icons::begin(__func__, frame,
                                                      context_menu_icons::kLampPlacement))
        artwork::paintTubePicture(*canvas->ctx, frame, canvas->ink);
}

void drawContextMenuTungstenIcon(const gfx::Rect& frame) {
    if (const auto canvas = context_menu_icons::begin(__func__, frame,
                                                      context_menu_icons::kLampPlacement))
        artwork::paintBulbPicture(*canvas->ctx, frame, context_menu_icons::kBulbGlass, canvas->ink);
}

namespace artwork {

std::vector<IconEntry> contextMenuIcons() {
    const gfx::Size size{40, 40};
    return {
        {"drawContextMenuAutoIcon", size, drawContextMenuAutoIcon},
        {"drawContextMenuLockIcon", size, drawContextMenuLockIcon},
        {"drawContextMenuSceneIcon", size, drawContextMenuSceneIcon},
        {"drawContextMenuMacroIcon", size, drawContextMenuMacroIcon},
        {"drawContextMenuResetBiasIcon", {48, 48}, drawContextMenuResetBiasIcon},
        {"drawContextMenuShadeIcon", size, drawContextMenuShadeIcon},
        {"drawContextMenuCloudyIcon", size, drawContextMenuCloudyIcon},
        {"drawContextMenuDaylightIcon", size, drawContextMenuDaylightIcon},
        {"drawContextMenuFluorescentIcon", size, drawContextMenuFluorescentIcon},
        {"drawContextMenuTungstenIcon", size, drawContextMenuTungstenIcon},
    };
}

}  // namespace artwork
