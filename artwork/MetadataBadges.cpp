/*
 * Paints the small badges of a photo's metadata and one button icon into the current context,
 * mostly at fixed coordinates. Each badge routine first fetches its context and whatever font,
 * colours or symbol it needs, and returns before painting if one is missing. Plates and outlines
 * go down before the text; the white balance, colour space and depth map badges measure their text
 * first and size the outline from it. drawExifAssetLayerIcon selects a routine by number, and
 * metadataBadges lists sample drawings with their canvas sizes.
 */
#include "artwork/IconText.h"
#include "artwork/MetadataBadges.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/LivePhotoMetadataBadge.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Path.h"
#include "platform/resources/Symbol.h"

#include <memory>

namespace metadata_badges {

using namespace artwork::outline_steps;
using artwork::fillIn;
using artwork::strokeStyled;

constexpr const char* kBadgeFont = "SofiaSansSemiCondensed-Regular_Bold";

// The width of the text in the font alone (no kern, no paragraph style).
double textWidth(std::string_view text, const gfx::Font& font) {
    gfx::TextAttributes a;
    a.font = font;
    return gfx::AttributedString(text, a).size().width;
}

// The video camera's lens, as fractions of the frame.
constexpr artwork::OutlineRow kLens[] = {
    {M, 0.41071, 0.66071},
    {L, 0.41071, 0.33929},
    {C, 0.40536, 0.32143, 0.41071, 0.32942, 0.40958, 0.32143},
    {L, 0.38393, 0.32143},
    {L, 0.31036, 0.44643},
    {L, 0.31036, 0.55357},
    {L, 0.38393, 0.67857},
    {L, 0.40536, 0.67857},
    {C, 0.41071, 0.66071, 0.40958, 0.67857, 0.41071, 0.67058},
    {Z},
};

// The size of the flash symbol's image, in points.
constexpr double kFlashSymbolSize = 14;

// The flash symbol's tint: light grey on the dark card, a dark grey on the light one (a light grey
// there would all but vanish into the card).
gfx::Color flashSymbolColor() { return gfx::Color::dynamic(gfx::Color::fromWhite(0.33), gfx::Color::fromWhite(0.8)); }

}  // namespace metadata_badges

void drawExifAssetFileTypeBadge(std::string_view text) {
    auto ctx = artwork::requireContext("drawExifAssetFileTypeBadge");
    if (!ctx) return;
    const auto font = artwork::requireFont(metadata_badges::kBadgeFont, 14);
    if (!font) return;
    artwork::fillIn(*ctx, gfx::Path::roundedRect({0, 0, 40, 20}, 6), gfx::Color::secondaryLabel());
    gfx::AttributedString(text, artwork::centredTextAttributes(*font, gfx::Color::systemBackground()))
        .drawInRect({0, 2, 40, 16});
}

void drawExifAssetWhiteBalanceBadge(std::string_view text) {
    auto ctx = artwork::requireContext("drawExifAssetWhiteBalanceBadge");
    if (!ctx) return;
    const auto font = artwork::requireFont(metadata_badges::kBadgeFont, 14);
    if (!font) return;
    // Measured with the font alone, without the -0.5 passed to the drawing attributes below. A
    // width of 30 gives an outline 36.4 wide, from 0.8 to 37.2, and the text gets a box of the
    // same width.
    const double w = metadata_badges::textWidth(text, *font);
    const gfx::Color label = gfx::Color::label();
    const gfx::Path outline = gfx::Path::roundedRect({0.8, 0.8, w + 6.4, 16.4}, 3);
    // The match is exact and case-sensitive; other texts get the outline without the tint. Filling
    // first leaves the stroke on top.
    if (text == "MWB") artwork::fillIn(*ctx, outline, label.withAlphaComponent(0.2));
    artwork::strokeStyled(*ctx, outline, label.withAlphaComponent(0.5), 0.5);
    gfx::AttributedString(text, artwork::centredTextAttributes(*font, label, -0.5)).drawInRect({0.8, 0.8, w + 6.4, 16});
}

void drawExifAssetColorSpaceBadge(std::string_view text) {
    auto ctx = artwork::requireContext("drawExifAssetColorSpaceBadge");
    if (!ctx) return;
    const auto font = artwork::requireFont(metadata_badges::kBadgeFont, 14);
    const auto red = artwork::assetColor("Red");
    const auto green = artwork::assetColor("Green");
    const auto blue = artwork::assetColor("Blue");
    // Checked before the first dot is painted, so a missing colour leaves out the whole badge
    // rather than one dot.
    if (!font || !red || !green || !blue) return;
    const double w = metadata_badges::textWidth(text, *font);
    // Anchors the badge on the right: the outline ends at left + w + 22.4 = 109.2 whatever the
    // text, and longer text moves the left edge. A width of 30 gives left = 56.8 and an outline
    // 52.4 wide; above 86.8, left turns negative.
    const double left = 110.8 - (w + 24);
    ctx->saveGState();
    // Screen blending lightens the places where the dots overlap, their centres being about 4
    // apart and their diameter 6. The state is restored before the outline and the text, so those
    // use the caller's blend mode.
    ctx->setBlendMode(gfx::BlendMode::screen);
    artwork::fillIn(*ctx, gfx::Path::oval({left + 7, 4.5, 6, 6}), *red);
    artwork::fillIn(*ctx, gfx::Path::oval({left + 5, 8, 6, 6}), *green);
    artwork::fillIn(*ctx, gfx::Path::oval({left + 9, 8, 6, 6}), *blue);
    ctx->restoreGState();
    const gfx::Color label = gfx::Color::label();
    artwork::strokeStyled(*ctx, gfx::Path::roundedRect({left, 0.8, w + 22.4, 16.4}, 3),
                          label.withAlphaComponent(0.5), 0.5);
    gfx::AttributedString(text, artwork::centredTextAttributes(*font, label, -0.5))
        .drawInRect({left + 14, 0.8, w + 8.4, 16});
}

void drawExifAssetVideoBadge(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawExifAssetVideoBadge");
    if (!ctx || !artwork::requireFrame(frame, "drawExifAssetVideoBadge")) return;
    // The plate ignores the frame and only the camera follows it, so the caller has to pass a
    // frame that puts the camera on the plate. With (5, -5, 60, 30) the camera spans x 10.36 to
    // 29.64 before snapping, centred on (20, 10), the plate's middle.
    artwork::fillIn(*ctx, gfx::Path::roundedRect({0, 0, 40, 20}, 6), gfx::Color::secondaryLabel());
    const gfx::Color glyph = gfx::Color::tertiarySystemBackground().withAlphaComponent(0.9);
    artwork::fillIn(*ctx, gfx::Path::roundedRect(artwork::snappedBox(frame, 0.08929, 0.28571,
        0.30357, 0.71429), 2.5),
           glyph);
    artwork::fillIn(*ctx, artwork::outlinePath(frame, metadata_badges::kLens), glyph);
}

void drawExifAssetDepthMapLabel(std::string_view text) {
    auto ctx = artwork::requireContext("drawExifAssetDepthMapLabel");
    if (!ctx) return;
    const gfx::Font font = gfx::Font::monospacedDigitSystemFont(16, gfx::FontWeight::regular);
    const double w = metadata_badges::textWidth(text, font);
    const gfx::Color secondary = gfx::Color::secondaryLabel();
    // The pill stays centred on x = 120.15 for any text width: 80 gives a pill 96 wide, from 72.15
    // to 168.15. The text is laid out in the full 240 width below, not in the pill's box.
    const gfx::Path pill = gfx::Path::roundedRect({(240.3 - (w + 16)) / 2, 4, w + 16, 24}, 6);
    artwork::fillIn(*ctx, pill, gfx::Color::tertiarySystemBackground().withAlphaComponent(0.9));
    artwork::strokeStyled(*ctx, pill, secondary, 1);
    gfx::AttributedString(text, artwork::centredTextAttributes(font, secondary)).drawInRect({0, 6.4, 240, 22});
}

void drawExifAssetFlashBadge(std::string_view text) {
    auto ctx = artwork::requireContext("drawExifAssetFlashBadge");
    if (!ctx) return;
    const gfx::Font font = gfx::Font::systemFont(12, gfx::FontWeight::bold);
    // Any text other than exactly "On" draws nothing.
    if (text != "On") return;
    const auto symbol = resources::Symbol::named("bolt.circle.fill");
    if (!symbol) return;
    gfx::TextAttachment attachment;
    // A bitmap holds fixed pixels, so the dynamic tint is resolved here, at drawing time, and the
    // symbol is rendered at the context's own scale.
    attachment.image = std::make_shared<const gfx::Bitmap>(
        symbol->image(metadata_badges::kFlashSymbolSize, ctx->scale(),
                      metadata_badges::flashSymbolColor().resolved()));
    gfx::AttributedString string = gfx::AttributedString::withAttachment(attachment);
    string.addAttributes(artwork::centredTextAttributes(font, gfx::Color::label()), {0, string.length()});
    string.drawInRect({0.8, 0, 34.4, 18});
}

void drawExifAssetHDRBadge(std::string_view text) {
    auto ctx = artwork::requireContext("drawExifAssetHDRBadge");
    if (!ctx) return;
    const gfx::Font font = gfx::Font::systemFont(12, gfx::FontWeight::bold);
    const gfx::Color label = gfx::Color::label();
    // Fixed in size, unlike the white balance outline: the text is not measured, and an empty text
    // still leaves the outline.
    artwork::strokeStyled(*ctx, gfx::Path::roundedRect({0.8, 0.8, 34.4, 16.4}, 4),
                          label.withAlphaComponent(0.5), 1);
    gfx::AttributedString(text, artwork::centredTextAttributes(font, label)).drawInRect({0.8, 1.8, 34.4, 16});
}

void drawExifDepthMapsButtonIcon() {
    auto ctx = artwork::requireContext("drawExifDepthMapsButtonIcon");
    if (!ctx) return;
    // Each shape is inset by 4 on every side from the one before. The fills add up where they
    // overlap: with normal blending the middle plate reaches 1 - 0.7 × 0.5 = 0.65 opacity, and the
    // innermost is solid white.
    artwork::fillIn(*ctx, gfx::Path::roundedRect({4, 2, 32, 24}, 6), gfx::Color(1, 1, 1, 0.3));
    artwork::fillIn(*ctx, gfx::Path::roundedRect({8, 6, 24, 16}, 3), gfx::Color(1, 1, 1, 0.5));
    artwork::fillIn(*ctx, gfx::Path::rect({12, 10, 16, 8}), gfx::Color(1, 1, 1, 1));
}

void drawExifAssetLayerIcon(int iconNumber, const std::optional<std::string>& text) {
    // The view borrows the characters of text, which outlives this call. A missing text is passed
    // on as an empty one, so the badge routines need no separate case for it.
    const std::string_view string = text ? std::string_view(*text) : std::string_view();
    switch (iconNumber) {
        case 0: break;  // a new layer
        case 1: drawExifAssetFileTypeBadge(string); break;
        case 2: drawExifAssetWhiteBalanceBadge(string); break;
        case 3: drawExifAssetColorSpaceBadge(string); break;
        case 4: drawExifAssetVideoBadge({5, -5, 60, 30}); break;
        case 5: drawExifAssetDepthMapLabel(string); break;
        case 6: drawExifAssetFlashBadge(string); break;
        case 7: drawExifAssetHDRBadge(string); break;
        case 8: drawExifAssetLivePhotoBadge(); break;
        // Number 0 is accepted silently above, whereas other unlisted numbers, negative ones
        // included, are reported.
        default: artwork::reportUnknownIconNumber("drawExifAssetLayerIcon", iconNumber); break;
    }
}

namespace artwork {

// The entries ignore the rectangle they are given and draw fixed samples, so each size has to
// cover the routine's own coordinates: the colour space outline ends at x 109.2, within a canvas
// 110 wide. The Live Photo badge is listed by livePhotoMetadataBadges instead.
std::vector<IconEntry> metadataBadges() {
    return {
        {"ExifAssetFileTypeBadge DNG", {40, 20}, [](const gfx::Rect&) { drawExifAssetFileTypeBadge("DNG"); }},
        {"ExifAssetWhiteBalanceBadge MWB", {80, 18}, [](const gfx::Rect&) { drawExifAssetWhiteBalanceBadge("MWB"); }},
        {"ExifAssetWhiteBalanceBadge AWB", {80, 18}, [](const gfx::Rect&) { drawExifAssetWhiteBalanceBadge("AWB"); }},
        {"ExifAssetColorSpaceBadge sRGB", {110, 18}, [](const gfx::Rect&) { drawExifAssetColorSpaceBadge("sRGB"); }},
        {"ExifAssetVideoBadge", {40, 20}, [](const gfx::Rect&) { drawExifAssetVideoBadge({5, -5, 60, 30}); }},
        {"ExifAssetDepthMapLabel", {240, 32}, [](const gfx::Rect&) { drawExifAssetDepthMapLabel("DEPTH MAP"); }},
        {"ExifAssetFlashBadge On", {36, 18}, [](const gfx::Rect&) { drawExifAssetFlashBadge("On"); }},
        {"ExifAssetHDRBadge", {36, 18}, [](const gfx::Rect&) { drawExifAssetHDRBadge("HDR"); }},
        {"ExifDepthMapsButtonIcon", {40, 28}, [](const gfx::Rect&) { drawExifDepthMapsButtonIcon(); }},
    };
}

}  // namespace artwork
