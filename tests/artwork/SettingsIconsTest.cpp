/*
 * Tests the settings icon kinds at three levels: their raw values, the routine drawSettingsIcon
 * picks for a kind, and the view that shows a kind in a window. The first two need no window: they
 * compare values and recorded drawing operations. The last compares window snapshots pixel by
 * pixel, and depends on the order in which the kind is set, the view is marked for display and the
 * snapshot is taken.
 */
#include "artwork/SettingsIcons.h"

#include "artwork/PermissionIcons.h"
#include "artwork/SettingsAboutIcons.h"
#include "artwork/SettingsIconView.h"
#include "artwork/SiriShortcutModeIcons.h"
#include "artwork/SettingsDocumentIcons.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Window.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace settings_icons_tests {
namespace {

using namespace icon_test;
using gfx::Rect;
using T = SettingsIconViewIconType;

const Rect kFrame{0, 0, 64, 64};

// Raw values must be unique and survive a round trip through rawValue and fromRaw, because stored
// numbers are turned back into kinds.
TEST(SettingsIconViewIconType, RawValuesNameTheirKindsAndNothingElse) {
    // Adding or removing a kind means updating this count.
    EXPECT_EQ(settings_icon_view_icon_type::allCases.size(), 62u);
    std::set<int> raws;
    for (const T type : settings_icon_view_icon_type::allCases) {
        const int raw = settings_icon_view_icon_type::rawValue(type);
        // insert reports false in second when the number is already in the set, which is how two
        // kinds sharing a raw value are caught.
        EXPECT_TRUE(raws.insert(raw).second) << raw;
        EXPECT_EQ(settings_icon_view_icon_type::fromRaw(raw), type);
    }
    // Pins chosen numbers to their kinds, which the round trip alone would not do: renumbering a
    // kind consistently would still pass it. The nullopt rows cover gaps between used values, such
    // as 27 between 26 and 36, as well as 114 and the negative -1.
    const std::pair<int, std::optional<T>> cases[] = {
        {4, T::shakeToAutoResetIcon}, {21, T::portraitEffectsMap}, {26, T::maxResolution48},
        {113, T::siriWhiteBalanceScreen}, {36, T::deviceInfoWhiteBalance}, {37, T::deviceInfoFocus},
        {38, T::deviceInfoFlash}, {39, T::deviceInfoFlashTorch}, {27, std::nullopt}, {63, std::nullopt}, {99, std::nullopt},
        {114, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [raw, type] : cases) EXPECT_EQ(settings_icon_view_icon_type::fromRaw(raw), type) << raw;
    EXPECT_STREQ(settings_icon_view_icon_type::name(T::sirifocusScreen), "sirifocusScreen");
}

TEST(SettingsIcons, ViewDrawsTheRoutineOfItsKind) {
    // Holds the kinds that the table in SettingsIconDispatchTest.cpp leaves out, apart from the
    // two without a picture, which are checked after the loop.
    const std::map<T, FrameRoutine> table{
        {T::maxScreenBrightness, drawSettingsMaxScreenBrightnessIcon},
        {T::focusSignalIcon, drawSettingsFocusSignalIcon},
        {T::adjustmentInertiaIcon, drawSettingsAdjustmentInertiaIcon},
        {T::copyrightIcon, drawSettingsCopyrightIcon},
        {T::viewTutorialIcon, drawSettingsViewTutorialIcon},
        {T::privacySettingsIcon, drawSettingsPrivacySettingsIcon},
        {T::rateOrvelaIcon, drawSettingsRateOrvelaIcon},
        {T::shareOrvelaIcon, drawSettingsShareOrvelaIcon},
        {T::contactUsIcon, drawSettingsContactUsIcon},
        {T::websiteIcon, drawSettingsWebsiteIcon},
        {T::aboutOrvela, drawSettingsAboutOrvelaIcon},
        {T::deviceInfo, drawSettingsDeviceInfoIcon},
        {T::hapticFeedback, drawSettingsHapticFeedbackIcon},
        // The view passes a line width of 1.
        {T::focusTracking, [](const Rect& f) { drawSettingsFocusTrackingIcon(f, 1); }},
        {T::keepDepthPhoto, drawSettingsKeepDepthPhotoIcon},
        {T::fileCompression, drawSettingsFileCompressionIcon},
        {T::rawJPEG, drawSettingsRawJPEGIcon},
    };
    for (const auto& [type, routine] : table) {
        SCOPED_TRACE(settings_icon_view_icon_type::name(type));
        const auto drawn = record([&, icon = type] { drawSettingsIcon(icon, kFrame); });
        // Without this, a kind that draws nothing would match a routine that draws nothing.
        ASSERT_FALSE(drawn->operations().empty());
        expectSameDrawing(*drawn, *record(routine, kFrame));
    }
    // No picture for none and shake-to-reset, nor for a value that names no kind.
    for (const T type : {T::none, T::shakeToAutoResetIcon, static_cast<T>(27), static_cast<T>(-3)})
        EXPECT_TRUE(record([&] { drawSettingsIcon(type, kFrame); })->operations().empty());
}

// The view draws its kind in a window, starts with none whichever way it is made, and keeps the
// picture it has until it is marked for display: a kind set alone changes nothing on screen.
TEST(SettingsIconView, ShowsItsKindFromTheDrawAfterItIsMarkedForDisplay) {
    // Covers both constructors, the default one and the one taking a frame.
    EXPECT_EQ(SettingsIconView().iconType, T::none);
    EXPECT_EQ(SettingsIconView(Rect{0, 0, 32, 32}).iconType, T::none);
    const auto window = ui::Window::make({0, 0, 32, 32});
    window->setBackgroundColor(gfx::Color::black());
    const auto view = std::make_shared<SettingsIconView>(Rect{0, 0, 32, 32});
    window->addSubview(view);
    window->makeKeyAndVisible();
    const auto picture = [&] { return window->snapshot(2); };
    // Compares exactly, with no tolerance, and takes its bounds from a alone. Both bitmaps must
    // therefore have the same size, which holds here because they come from 32 by 32 windows
    // captured with snapshot(2).
    const auto same = [](const gfx::Bitmap& a, const gfx::Bitmap& b) {
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
        return true;
    };
    // Where the routine itself draws on the same black.
    const auto drawn = [&](FrameRoutine routine) {
        // Size, background and snapshot argument repeat those of the window under test, so any
        // pixel difference comes from the icon itself.
        const auto plain = ui::Window::make({0, 0, 32, 32});
        plain->setBackgroundColor(gfx::Color::black());
        struct Drawing : ui::View {
            FrameRoutine routine;
            explicit Drawing(FrameRoutine r) : ui::View(Rect{0, 0, 32, 32}), routine(std::move(r)) {
                // Not opaque and with a clear background, so the window's black shows around the
                // icon.
                setOpaque(false);
                setBackgroundColor(gfx::Color::clear());
                setDrawsContent(true);
            }
            void draw(const Rect& rect) override { routine(rect); }
        };
        // The routine is this lambda's own by-value parameter, so moving from it leaves the
        // caller's untouched.
        plain->addSubview(std::make_shared<Drawing>(std::move(routine)));
        plain->makeKeyAndVisible();
        return plain->snapshot(2);
    };
    // The baseline has to be taken while the kind is still none, before any icon is set.
    const auto blank = picture();
    view->iconType = T::siriAdd;
    EXPECT_TRUE(same(picture(), blank)) << "not marked: the old picture stays";
    view->setNeedsDisplay();
    const auto added = picture();
    // Shows that marking the view really changed the picture, so the match with the reference
    // below is not between two blank windows.
    EXPECT_FALSE(same(added, blank));
    EXPECT_TRUE(same(added, drawn(drawSettingsSiriAddIcon)));
    view->iconType = T::permissionsCamera;
    // Compared with the previous icon rather than the blank: an unmarked change keeps the last
    // picture drawn, not an empty one.
    EXPECT_TRUE(same(picture(), added));
    view->setNeedsDisplay();
    // An exact match also shows that nothing of the earlier siriAdd picture remains after the
    // redraw, and that the view passes line width 2 for this kind.
    EXPECT_TRUE(same(picture(), drawn([](const Rect& f) { drawSettingsPermissionsCameraIcon(f, 2); })));
}

}  // namespace
}  // namespace settings_icons_tests
