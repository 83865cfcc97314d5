#include "camera_screen/ControlCenterButton.h"

#include "app/FeedbackGenerator+Haptics.h"
#include "artwork/FormatBadges.h"
#include "artwork/ManualControlIcons.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "camera_screen/LensGlyphs.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Layer.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using T = ControlCenterButtonType;

// The glyphs below are drawn in a square box centred in the button, this share of its side.
constexpr double kGlyphShare = 0.5;

gfx::Rect glyphBox(const gfx::Rect& bounds, double share = kGlyphShare) {
    const double side = std::min(bounds.size.width, bounds.size.height) * share;
    return {{bounds.origin.x + (bounds.size.width - side) / 2, bounds.origin.y + (bounds.size.height - side) / 2},
            {side, side}};
}

gfx::Color tint() { return gfx::Color::named("Orange").value_or(gfx::Color::white()); }

void drawCenteredText(const std::string& text, const gfx::Rect& box, double pointSize, const gfx::Color& color) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(pointSize, gfx::FontWeight::semibold);
    attributes.foregroundColor = color;
    const gfx::AttributedString string(text, attributes);
    const auto size = string.size();
    ctx->drawText(string, {{box.origin.x + (box.size.width - size.width) / 2,
                            box.origin.y + (box.size.height - size.height) / 2},
                           size});
}

// A lightning bolt; off crosses it out, automatic adds an "A", on fills it in the tint.
void drawFlashGlyph(const gfx::Rect& bounds, ControlCenterButtonType type) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto box = glyphBox(bounds);
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    gfx::Path bolt;
    bolt.moveTo({x + 0.58 * w, y});
    bolt.lineTo({x + 0.18 * w, y + 0.56 * h});
    bolt.lineTo({x + 0.46 * w, y + 0.56 * h});
    bolt.lineTo({x + 0.38 * w, y + h});
    bolt.lineTo({x + 0.80 * w, y + 0.40 * h});
    bolt.lineTo({x + 0.52 * w, y + 0.40 * h});
    bolt.closePath();
    bolt.lineWidth = std::max(1.0, w * 0.06);
    bolt.lineJoinStyle = gfx::LineJoin::round;
    const bool on = type == T::flashModeButtonOn || type == T::flashModeButtonAutoOn || type == T::flashModeButtonTorch;
    if (on) {
        ctx->setFillColor(tint());
        ctx->fillPath(bolt);
    } else {
        ctx->setStrokeColor(gfx::Color::white());
        ctx->strokePath(bolt);
    }
    if (type == T::flashModeButtonOff) {
        gfx::Path slash;
        slash.moveTo({x + 0.1 * w, y + 0.1 * h});
        slash.lineTo({x + 0.9 * w, y + 0.9 * h});
        slash.lineWidth = bolt.lineWidth;
        slash.lineCapStyle = gfx::LineCap::round;
        ctx->setStrokeColor(gfx::Color::white());
        ctx->strokePath(slash);
    }
    if (type == T::flashModeButtonAutoOff || type == T::flashModeButtonAutoOn)
        drawCenteredText("A", {{x + 0.7 * w, y + 0.62 * h}, {0.4 * w, 0.4 * h}}, 0.36 * h,
                         on ? tint() : gfx::Color::white());
}

// The quick-settings drawer: a two-by-two grid of rounded squares.
void drawQuickSettingsGlyph(const gfx::Rect& bounds) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto box = glyphBox(bounds, 0.42);
    const double cell = box.size.width * 0.42, gap = box.size.width - 2 * cell;
    ctx->setFillColor(gfx::Color::white());
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            ctx->fillPath(gfx::Path::roundedRect(
                {{box.origin.x + column * (cell + gap), box.origin.y + row * (cell + gap)}, {cell, cell}}, cell * 0.25));
}

void drawFormatGlyph(const gfx::Rect& bounds, ControlCenterButtonType type) {
    const auto box = glyphBox(bounds, 0.62);
    const gfx::Rect badge{{box.origin.x, box.origin.y + box.size.height * 0.2}, {box.size.width, box.size.height * 0.6}};
    const double line = std::max(1.0, box.size.width * 0.04), radius = box.size.height * 0.12;
    switch (type) {
        case T::quickSettingsJPEG:
        case T::quickSettingsJPEGHI: drawFormatBadgeJPEG(badge, line, radius); break;
        case T::quickSettingsTIFF: drawFormatBadgeTIFF(badge, line, radius); break;
        case T::quickSettingsPNG: drawFormatBadgePNG(badge, line, radius); break;
        case T::quickSettingsHEIF:
        case T::quickSettingsHEIFHI: drawFormatBadgeHEIC(badge, line, radius); break;
        default: drawFormatBadgeRAW(badge, line, radius); break;
    }
}

// The manual-control icon of the drawer's own buttons.
std::optional<PreviewButtonType> manualControlIconFor(ControlCenterButtonType type) {
    switch (type) {
        case T::quickSettingsClose: return PreviewButtonType::closeButton;
        case T::fullSettings: return PreviewButtonType::settingsButton;
        case T::questionMark: return PreviewButtonType::questionMarkButton;
        default: return std::nullopt;
    }
}

gfx::Path strokedPath(double lineWidth) {
    gfx::Path path;
    path.lineWidth = lineWidth;
    path.lineCapStyle = gfx::LineCap::round;
    path.lineJoinStyle = gfx::LineJoin::round;
    return path;
}

// Focus: the four corners of a frame around a dot; orange while locked.
void drawFocusGlyph(const gfx::Rect& bounds, bool locked) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto box = glyphBox(bounds, 0.46);
    const double x = box.origin.x, y = box.origin.y, s = box.size.width, arm = s * 0.28;
    auto corners = strokedPath(std::max(1.0, s * 0.07));
    for (const auto& [cx, cy, dx, dy] : {std::array<double, 4>{x, y, 1, 1}, std::array<double, 4>{x + s, y, -1, 1},
                                         std::array<double, 4>{x, y + s, 1, -1}, std::array<double, 4>{x + s, y + s, -1, -1}}) {
        corners.moveTo({cx, cy + dy * arm});
        corners.lineTo({cx, cy});
        corners.lineTo({cx + dx * arm, cy});
    }
    const auto color = locked ? tint() : gfx::Color::white();
    ctx->setStrokeColor(color);
    ctx->strokePath(corners);
    const double dot = s * 0.16;
    ctx->setFillColor(color);
    ctx->fillPath(gfx::Path::oval({{x + (s - dot) / 2, y + (s - dot) / 2}, {dot, dot}}));
}

// Exposure: a sun; orange while locked or set by hand.
void drawExposureGlyph(const gfx::Rect& bounds, bool locked) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto box = glyphBox(bounds, 0.5);
    const double s = box.size.width, cx = box.origin.x + s / 2, cy = box.origin.y + s / 2;
    const auto color = locked ? tint() : gfx::Color::white();
    auto disc = gfx::Path::oval({{cx - s * 0.2, cy - s * 0.2}, {s * 0.4, s * 0.4}});
    disc.lineWidth = std::max(1.0, s * 0.07);
    ctx->setStrokeColor(color);
    ctx->strokePath(disc);
    auto rays = strokedPath(disc.lineWidth);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        rays.moveTo({cx + std::cos(angle) * s * 0.33, cy + std::sin(angle) * s * 0.33});
        rays.lineTo({cx + std::cos(angle) * s * 0.48, cy + std::sin(angle) * s * 0.48});
    }
    ctx->strokePath(rays);
}

// White balance: "AWB" while automatic, an orange "WB" while locked.
void drawWhiteBalanceGlyph(const gfx::Rect& bounds, bool locked) {
    const auto box = glyphBox(bounds, 0.6);
    drawCenteredText(locked ? "WB" : "AWB", box, box.size.height * 0.36, locked ? tint() : gfx::Color::white());
}

}  // namespace

ControlCenterButton::ControlCenterButton(const gfx::Rect& /*frame*/) : ui::View(gfx::Rect{}) { setUp(); }

std::shared_ptr<ControlCenterButton> ControlCenterButton::make() { return std::make_shared<ControlCenterButton>(); }

void ControlCenterButton::setUp() {
    setBackgroundColor(containerColor);
    layer()->setCornerCurve(layers::CornerCurve::continuous);
    layer()->setCornerRadius(12);
    setClipsToBounds(true);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0));
    setExclusiveTouch(true);
    setMultipleTouchEnabled(false);

    // The recognisers belong to this view, so their actions never outlive it.
    tapGesture = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture->addTarget([this](ui::GestureRecognizer&) { buttonPressed(); });
    longPressGesture = std::make_shared<ui::LongPressGestureRecognizer>();
    longPressGesture->setMinimumPressDuration(0.5);
    longPressGesture->addTarget([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::began) buttonLongPressed();
    });
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::shared_ptr<ui::GestureRecognizer>(tapGesture), std::shared_ptr<ui::GestureRecognizer>(longPressGesture)}) {
        recognizer->setCancelsTouchesInView(false);
        recognizer->setDelaysTouchesBegan(false);
        recognizer->setDelaysTouchesEnded(false);
    }
}

void ControlCenterButton::didMoveToSuperview() {
    // The recognisers are attached once the view is owned, when it can be shared with them.
    if (!superview() || !gestureRecognizers().empty()) return;
    addGestureRecognizer(tapGesture);
    addGestureRecognizer(longPressGesture);
}

void ControlCenterButton::setUpColors() {
    containerColor = gfx::Color::named("PSBBackground").value_or(gfx::Color::black()).withAlphaComponent(0.8);
    selectedColor = gfx::Color::fromWhite(0.4, 0.8);
    highlightedColor = gfx::Color::fromWhite(0.4, 0.8);
    layer()->setBackgroundColor(containerColor);
}

void ControlCenterButton::select(bool /*animated*/) {
    isSelected = true;
    layer()->setBackgroundColor(selectedColor);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0.05));
}

void ControlCenterButton::deselect(bool /*animated*/) {
    isSelected = false;
    layer()->setBackgroundColor(containerColor);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0));
}

void ControlCenterButton::updateIcon(const std::string& /*transitionType*/) { setNeedsDisplay(); }

void ControlCenterButton::buttonPressed() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);
    if (const auto owner = delegate.lock())
        owner->controlCenterButtonPressed(std::static_pointer_cast<ControlCenterButton>(sharedView()));
}

void ControlCenterButton::buttonLongPressed() {
    if (const auto owner = delegate.lock())
        owner->controlCenterButtonLongPressed(std::static_pointer_cast<ControlCenterButton>(sharedView()));
}

void ControlCenterButton::draw(const gfx::Rect& rect) {
    const auto area = bounds();
    if (const auto icon = manualControlIconFor(buttonType)) {
        drawPreviewScreenButtonIcon(*icon, area, rect);
        return;
    }
    switch (buttonType) {
        case T::focusButtonAuto:
        case T::focusButtonLocked: drawFocusGlyph(area, buttonType == T::focusButtonLocked); break;
        case T::exposureButtonAuto:
        case T::exposureButtonLocked:
        case T::exposureButtonCustom: drawExposureGlyph(area, buttonType != T::exposureButtonAuto); break;
        case T::whiteBalanceButtonAuto:
        case T::whiteBalanceButtonLocked: drawWhiteBalanceGlyph(area, buttonType == T::whiteBalanceButtonLocked); break;
        case T::flashModeButtonOff:
        case T::flashModeButtonOn:
        case T::flashModeButtonAutoOff:
        case T::flashModeButtonAutoOn:
        case T::flashModeButtonTorch: drawFlashGlyph(area, buttonType); break;
        case T::quickSettings:
        case T::quickSettingsProRAW: drawQuickSettingsGlyph(area); break;
        case T::quickSettingsJPEGHI:
        case T::quickSettingsTIFF:
        case T::quickSettingsPNG:
        case T::quickSettingsJPEG:
        case T::quickSettingsRAW:
        case T::quickSettingsRAWPLUS:
        case T::quickSettingsHEIF:
        case T::quickSettingsHEIFHI:
        case T::quickSettingsProRAWplus:
        case T::quickSettingsLivePhoto: drawFormatGlyph(area, buttonType); break;
        default: {
            // Lenses: a ring with the power, drawn in the glyph box.
            const auto box = glyphBox(area, 0.6);
            drawLensGlyph(box, buttonType, isHighlighted);
            break;
        }
    }
}
