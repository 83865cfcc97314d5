#include "artwork/SettingsIcons.h"

#include "artwork/SettingsAboutIcons.h"
#include "artwork/SettingsDocumentIcons.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace settings_icons_tests {
namespace {

using namespace icon_test;
using gfx::Rect;
using T = SettingsIconViewIconType;

const Rect kFrame{0, 0, 64, 64};

TEST(SettingsIconViewIconType, RawValuesNameTheirKindsAndNothingElse) {
    EXPECT_EQ(settings_icon_view_icon_type::allCases.size(), 62u);
    std::set<int> raws;
    for (const T type : settings_icon_view_icon_type::allCases) {
        const int raw = settings_icon_view_icon_type::rawValue(type);
        EXPECT_TRUE(raws.insert(raw).second) << raw;
        EXPECT_EQ(settings_icon_view_icon_type::fromRaw(raw), type);
    }
    const std::pair<int, std::optional<T>> cases[] = {
        {4, T::shakeToAutoResetIcon}, {21, T::portraitEffectsMap}, {26, T::maxResolution48},
        {113, T::siriWhiteBalanceScreen}, {27, std::nullopt}, {63, std::nullopt}, {99, std::nullopt},
        {114, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [raw, type] : cases) EXPECT_EQ(settings_icon_view_icon_type::fromRaw(raw), type) << raw;
    EXPECT_STREQ(settings_icon_view_icon_type::name(T::sirifocusScreen), "sirifocusScreen");
}

TEST(SettingsIcons, ViewDrawsTheRoutineOfItsKind) {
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
        const auto drawn = record([&, type = type] { drawSettingsIcon(type, kFrame); });
        ASSERT_FALSE(drawn->operations().empty());
        expectSameDrawing(*drawn, *record(routine, kFrame));
    }
    // No picture for none and shake-to-reset, nor for a value that names no kind.
    for (const T type : {T::none, T::shakeToAutoResetIcon, static_cast<T>(27), static_cast<T>(-3)})
        EXPECT_TRUE(record([&] { drawSettingsIcon(type, kFrame); })->operations().empty());
}

}  // namespace
}  // namespace settings_icons_tests
