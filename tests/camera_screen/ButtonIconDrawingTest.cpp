// The camera-screen buttons draw their icons through the artwork's dispatches: what a button
// paints is what the dispatch paints for its number or kind, and nothing of a routine's
// transform or colours outlives the button's drawing.
#include "artwork/ControlCenterButtonIcons.h"
#include "artwork/NotchShootingModeIcons.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/LensGlyphs.h"
#include "camera_screen/NotchButton.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace button_icon_drawing_tests {
namespace {

using T = ControlCenterButtonType;
namespace cc = control_center_button_type;

constexpr double kPixelScale = 2;

gfx::Bitmap render(const gfx::Size& size, const std::function<void()>& draw) {
    return gfx::renderImage(size, kPixelScale, false, draw);
}

// The dispatch's own picture, drawn as a careful caller does: inside a save and restore.
gfx::Bitmap renderContained(const gfx::Size& size, const std::function<void()>& draw) {
    return render(size, [&] {
        const auto ctx = gfx::currentContext();
        ctx->saveGState();
        draw();
        ctx->restoreGState();
    });
}

bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    const auto count = static_cast<std::size_t>(a.pixelWidth()) * static_cast<std::size_t>(a.pixelHeight());
    return std::equal(a.data(), a.data() + count, b.data());
}

bool isBlank(const gfx::Bitmap& image) {
    const auto count = static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight());
    return std::all_of(image.data(), image.data() + count, [](std::uint32_t pixel) { return pixel == 0; });
}

void writeOut(const gfx::Bitmap& image, const std::string& name) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "camera_screen";
    std::filesystem::create_directories(folder);
    (void)image.writePNG(folder / (name + ".png"));
}

// Draws the view as the layer renderer does, then checks that the context came back as it was.
std::function<void()> drawView(ui::View& view) {
    return [&view] {
        const auto ctx = gfx::currentContext();
        const int depth = ctx->gStateDepth();
        const auto transform = ctx->ctm();
        view.draw(view.bounds());
        EXPECT_EQ(ctx->gStateDepth(), depth);
        EXPECT_EQ(ctx->ctm(), transform);
    };
}

// ---- Notch badge ----------------------------------------------------------------------------------

class NotchButtonDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { badge->setFrame({0, 0, 64, 64}); }

    gfx::Bitmap badgeWith(const NotchButton::Icon& icon) {
        badge->setIcon(icon);
        return render({64, 64}, drawView(*badge));
    }

    // What the drawing hooks draw for an icon in the badge's 64 x 64 bounds.
    static std::function<void()> hookPicture(const NotchButton::Icon& icon) {
        return [icon] {
            if (const auto* mode = std::get_if<ShootingMode>(&icon)) drawNotchShootingModeIcon(*mode, {0, 0, 64, 64});
            if (const auto* format = std::get_if<FileFormat>(&icon)) drawNotchFileFormatIcon(*format);
        };
    }

    std::shared_ptr<NotchButton> badge = NotchButton::make();
};

TEST_F(NotchButtonDrawingTest, ANewBadgeIsEmptyUntilItsOwnerSetsAnIcon) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(badge->icon()));
    EXPECT_TRUE(isBlank(render({64, 64}, drawView(*badge))));
}

TEST_F(NotchButtonDrawingTest, EachIconDrawsTheDispatchPictureOfThatIcon) {
    // The shooting modes and the file formats; RAW+ and ProRAW+ share the RAW and ProRAW badges.
    using F = FileFormat;
    std::vector<std::pair<NotchButton::Icon, NotchButton::Icon>> cases;
    for (const ShootingMode mode : shooting_mode::all) cases.emplace_back(mode, mode);
    for (const F format : {F::jpg, F::jpgHigh, F::tiff, F::png, F::raw, F::heif, F::heifHigh, F::proRaw})
        cases.emplace_back(format, format);
    cases.emplace_back(F::rawPlus, F::raw);
    cases.emplace_back(F::proRawPlus, F::proRaw);
    for (const auto& [icon, picture] : cases) {
        const std::string name = std::holds_alternative<ShootingMode>(icon)
                                     ? std::to_string(shooting_mode::rawValue(std::get<ShootingMode>(icon)))
                                     : std::to_string(800 + file_format::rawValue(std::get<FileFormat>(icon)));
        const gfx::Bitmap drawn = badgeWith(icon);
        const gfx::Bitmap expected = renderContained({64, 64}, hookPicture(picture));
        EXPECT_FALSE(isBlank(drawn)) << name;
        EXPECT_TRUE(samePixels(drawn, expected)) << name;
        writeOut(drawn, "notch-" + name);
    }
}

// A badge laid out larger than 64 x 64 gets the file-format picture unscaled, at the same place
// from its top-left corner: the rest of it stays empty.
TEST_F(NotchButtonDrawingTest, AFileFormatBadgeInLargerBoundsIsUnscaledAtTheTopLeft) {
    badge->setFrame({0, 0, 96, 80});
    for (const FileFormat format : {FileFormat::jpg, FileFormat::png, FileFormat::heif, FileFormat::proRaw}) {
        badge->setIcon(format);
        const gfx::Bitmap drawn = render({96, 80}, drawView(*badge));
        const gfx::Bitmap expected = renderContained({96, 80}, hookPicture(format));
        EXPECT_FALSE(isBlank(drawn)) << file_format::rawValue(format);
        EXPECT_TRUE(samePixels(drawn, expected)) << file_format::rawValue(format);
    }
}

TEST_F(NotchButtonDrawingTest, IconsThatNameNoBadgeDrawNothing) {
    EXPECT_TRUE(isBlank(badgeWith(std::monostate{})));
    for (const int number : {-1, -5, 9, 500})
        EXPECT_TRUE(isBlank(badgeWith(static_cast<ShootingMode>(number)))) << number;
    for (const int number : {-1, 10, 11, 7200})
        EXPECT_TRUE(isBlank(badgeWith(static_cast<FileFormat>(number)))) << number;
}

// ---- Control-centre button ------------------------------------------------------------------------

class ControlCenterButtonDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { button->setFrame({0, 0, 64, 64}); }

    gfx::Bitmap buttonWith(ControlCenterButtonType type, bool highlighted) {
        button->setButtonType(type);
        button->setIconHighlighted(highlighted);
        return render({64, 64}, drawView(*button));
    }

    std::shared_ptr<ControlCenterButton> button = ControlCenterButton::make();
};

TEST_F(ControlCenterButtonDrawingTest, EveryKindDrawsTheDispatchPictureInItsHighlightState) {
    // The kinds the button leaves empty; the popup rows draw the resolutions.
    const T empty[] = {T::none,
                       T::shutterButton,
                       T::quickSettingsLivePhotoActive,
                       T::quickSettingsDepth,
                       T::quickSettingsDepthActive,
                       T::maxResolution12,
                       T::maxResolution48};
    for (const T type : cc::allCases) {
        for (const bool highlighted : {true, false}) {
            const gfx::Bitmap drawn = buttonWith(type, highlighted);
            const gfx::Bitmap expected = renderContained(
                {64, 64}, [&] { drawControlCenterButtonIcon(type, {0, 0, 64, 64}, highlighted); });
            EXPECT_TRUE(samePixels(drawn, expected)) << cc::name(type) << " highlighted " << highlighted;
            EXPECT_EQ(isBlank(drawn), std::find(std::begin(empty), std::end(empty), type) != std::end(empty))
                << cc::name(type);
            if (highlighted) writeOut(drawn, std::string("control-center-") + cc::name(type));
        }
    }
}

TEST_F(ControlCenterButtonDrawingTest, TheLensKindsShowTheButtonsHighlight) {
    for (const T type : {T::cameraChangeButtonWide, T::cameraChangeButtonUltraWideSmall})
        EXPECT_FALSE(samePixels(buttonWith(type, true), buttonWith(type, false))) << cc::name(type);
}

// ---- Lens picker rows -----------------------------------------------------------------------------

// Whether every painted pixel lies within the rectangle (in points).
bool paintedOnlyWithin(const gfx::Bitmap& image, const gfx::Rect& rect) {
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const gfx::Point p{(x + 0.5) / image.scale(), (y + 0.5) / image.scale()};
            if (image.pixel(x, y).a != 0 && !rect.contains(p)) return false;
        }
    return true;
}

TEST(LensGlyphDrawingTest, RowsDrawThePickerIconAsARowViewOnTheSquareCentredInTheirFrame) {
    // The picker draws several rows into one view, so a row away from the origin must still keep
    // its whole icon, the power's text included, on its square (the triple camera's icon reaches
    // 2.5 points past its frame by design).
    for (const T type : {T::cameraChangeButtonWideSmall, T::cameraChangeButtonTeleSmall,
                         T::cameraChangeButtonUltraWideSmall, T::cameraChangeButtonFront,
                         T::cameraChangeButtonTriple, T::cameraChangeButtonDualSmall}) {
        const gfx::Bitmap expected = renderContained({60, 60}, [type = type] {
            gfx::currentContext()->translateCTM(10, 20);
            drawCameraPickerViewIcon(type, {0, 0, 40, 40});
        });
        EXPECT_FALSE(isBlank(expected)) << cc::name(type);
        EXPECT_TRUE(paintedOnlyWithin(expected, {7, 17, 46, 46})) << cc::name(type);
        for (const bool highlighted : {true, false}) {
            const gfx::Bitmap drawn = render({60, 60}, [&] {
                const auto ctx = gfx::currentContext();
                const auto transform = ctx->ctm();
                drawLensGlyph({0, 20, 60, 40}, type, highlighted);
                EXPECT_EQ(ctx->ctm(), transform);
            });
            EXPECT_TRUE(samePixels(drawn, expected)) << cc::name(type) << " highlighted " << highlighted;
            writeOut(drawn, std::string("lens-row-") + cc::name(type));
        }
    }
    EXPECT_TRUE(isBlank(render({40, 40}, [] { drawLensGlyph({0, 0, 40, 40}, T::flashModeButtonOn, true); })));
}

}  // namespace
}  // namespace button_icon_drawing_tests
