// The camera profiles: the pager's cameras in page order (with the back wide camera listed twice
// where the ultra-resolution key says so, the second telephoto marked), its clamped first page,
// its neighbours and dots; a sheet's texts and its duration texts.
#include "settings/CameraProfilePC.h"
#include "settings/CameraProfileVC.h"
#include "settings/SubtitleLabel.h"

#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace camera_profiles_tests {
namespace {

using T = ControlCenterButtonType;

class CameraProfilesTest : public ::testing::Test {
public:
    void SetUp() override {
        capture::Device::resetAll();
        settings = defaults::UserDefaults::standard();
        for (const auto key : {"UltraResolutionCapable", "SecondTelephotoAvailable"}) settings->removeObject(key);
    }
    void TearDown() override {
        for (const auto key : {"UltraResolutionCapable", "SecondTelephotoAvailable"}) settings->removeObject(key);
        device::DeviceProfile::resetCurrent();
    }
    static std::vector<T> kinds(CameraProfilePC& pager) {
        std::vector<T> out;
        for (int i = 0; i < static_cast<int>(pager.cameraArray().size()); ++i) out.push_back(pager.makePage(i)->cameraButtonType());
        return out;
    }
    std::shared_ptr<defaults::UserDefaults> settings;
};

TEST_F(CameraProfilesTest, ThePagesReadFrontThenTheBackCamerasWideToTele) {
    const auto pager = CameraProfilePC::make(true, 2, {0, 0, 390, 360});
    ASSERT_TRUE(pager);
    EXPECT_EQ(kinds(*pager), (std::vector<T>{T::cameraChangeButtonFront, T::cameraChangeButtonUltraWide,
                                             T::cameraChangeButtonWide, T::cameraChangeButtonTele}));
    EXPECT_EQ(pager->currentPage()->deviceIndex(), 2);
    ASSERT_EQ(pager->pageIndicatorArray().size(), 4u);
    EXPECT_EQ(pager->pageController()->bounds(), (gfx::Rect{0, 0, 80, 12}));
    EXPECT_EQ(pager->pageIndicatorArray()[3]->position(), (gfx::Point{70, 6}));
    EXPECT_FLOAT_EQ(pager->pageIndicatorArray()[2]->opacity(), 0.8f);
    EXPECT_FLOAT_EQ(pager->pageIndicatorArray()[0]->opacity(), 0.2f);
    EXPECT_EQ(pager->pageIndicatorArray()[0]->cornerRadius(), 2) << "the first dot is a rounded square";
    // No page before the first, none after the last.
    const auto first = pager->makePage(0);
    const auto last = pager->makePage(3);
    EXPECT_FALSE(pager->viewControllerBefore(*pager, *first));
    EXPECT_FALSE(pager->viewControllerAfter(*pager, *last));
    EXPECT_EQ(std::dynamic_pointer_cast<CameraProfileVC>(pager->viewControllerAfter(*pager, *first))->deviceIndex(), 1);
}

TEST_F(CameraProfilesTest, TheUltraResolutionWideCameraIsListedTwiceAndOnlyThatPageIsTheSecondTelephoto) {
    settings->set(foundation::Value(true), "UltraResolutionCapable");
    settings->set(foundation::Value(true), "SecondTelephotoAvailable");
    const auto pager = CameraProfilePC::make(true, 0, {0, 0, 390, 360});
    ASSERT_TRUE(pager);
    EXPECT_EQ(kinds(*pager), (std::vector<T>{T::cameraChangeButtonFront, T::cameraChangeButtonUltraWide,
                                             T::cameraChangeButtonWide, T::cameraChangeButtonSecondTele,
                                             T::cameraChangeButtonTele}));
    EXPECT_EQ(pager->secondTelephotoIndex(), 3);
}

TEST_F(CameraProfilesTest, AFirstPageOutsideTheListIsClamped) {
    const auto past = CameraProfilePC::make(true, 9, {0, 0, 390, 360});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->currentPage()->cameraButtonType(), T::cameraChangeButtonWide) << "one past the end: the back wide camera";
    const auto before = CameraProfilePC::make(true, -3, {0, 0, 390, 360});
    ASSERT_TRUE(before);
    EXPECT_EQ(before->currentPage()->deviceIndex(), 0);
}

TEST_F(CameraProfilesTest, ASheetShowsItsCamerasTexts) {
    const auto pager = CameraProfilePC::make(true, 2, {0, 0, 390, 360});
    const auto sheet = pager->currentPage();
    sheet->loadViewIfNeeded();
    EXPECT_EQ(sheet->cameraTitle()->text(), "WIDE ANGLE CAMERA");
    ASSERT_TRUE(sheet->cameraSubtitleString());
    EXPECT_NE(sheet->cameraSubtitleString()->find("f/1.78"), std::string::npos) << *sheet->cameraSubtitleString();
    EXPECT_EQ(sheet->focusRangeSubtitle()->text(), "15 cm - \u221e");
    EXPECT_EQ(sheet->isoSubtitle()->text().substr(0, 2), "32");
}

TEST_F(CameraProfilesTest, DurationsReadAsFractionsOfASecond) {
    foundation::Locale::setCurrent(foundation::Locale("de_DE"));
    CameraProfileVC sheet(nullptr, 0, std::nullopt);
    foundation::Locale::setCurrent(std::nullopt);
    struct Case {
        double seconds;
        const char* text;
    };
    for (const auto& c : {Case{1.0 / 8000, "1/8k"}, Case{1.0 / 100000, "1/100k"}, Case{0.05, "1/20"},
                          Case{0.5, "1/2,0"}, Case{1.0, "1,0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sheet.durationString(c.seconds), c.text);
    }
}

}  // namespace

namespace {

TEST(CameraProfileBadges, ABadgeWhoseFlagTurnsFalseFadesOut) {
    CameraProfileVC sheet(nullptr, 0, gfx::Rect{0, 0, 390, 360});
    sheet.setRAWAvailability(true, false);
    EXPECT_EQ(sheet.rawImage()->opacity(), 1);
    EXPECT_EQ(sheet.proRawImage()->opacity(), 0);
    // The camera changed: ProRAW only. The RAW badge does not stay behind.
    sheet.setRAWAvailability(false, true);
    EXPECT_EQ(sheet.rawImage()->opacity(), 0);
    EXPECT_EQ(sheet.proRawImage()->opacity(), 1);
    EXPECT_TRUE(sheet.proRawImage()->contents());
}

}  // namespace
}  // namespace camera_profiles_tests
