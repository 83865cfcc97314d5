// The request table: which strings it holds and what they ask for, that near misses are not in
// it, and the file format a shooting-mode request brings back from the settings.
#include "common/ExternalRequestTable.h"
#include "common/ShootingModeFileFormat.h"

#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace external_request_table_tests {
namespace {

using app::ExternalRequest;
using app::ExternalRequestAction;
using app::ExternalRequestTable;
using F = FileFormat;

// The mode stays empty here, for rows whose action is the whole request.
ExternalRequest plain(ExternalRequestAction action) { return {action, std::nullopt}; }
// The action is fixed, so rows built with this differ only in the mode they carry.
ExternalRequest mode(ShootingMode shootingMode) { return {ExternalRequestAction::shootingMode, shootingMode}; }

// Two checks together pin the table down. Each row is looked up and must give its action and mode,
// then the table's own entries are counted against the rows. A string added to the table therefore
// fails here until it gets a row, and one removed fails its lookup.
TEST(ExternalRequestTable, EveryStringOfTheTableAsksForItsAction) {
    struct Case {
        const char* request;
        ExternalRequest expected;
    };
    const Case cases[] = {
        {"com.zulk.orvela.capturePhoto", plain(ExternalRequestAction::shutter)},
        {"orvela://capturePhoto", plain(ExternalRequestAction::shutter)},
        {"com.zulk.orvela.singleShotMode", mode(ShootingMode::singleShot)},
        {"orvela://singleShot", mode(ShootingMode::singleShot)},
        {"orvela://burst", mode(ShootingMode::burst)},
        {"orvela://timer10", mode(ShootingMode::timer10)},
        {"orvela://livePhoto", mode(ShootingMode::livePhoto)},
        {"com.zulk.orvela.depthMode", mode(ShootingMode::depth)},
        {"orvela://depth", mode(ShootingMode::depth)},
        {"com.zulk.orvela.dualPhotoMode", mode(ShootingMode::dualPhoto)},
        {"com.zulk.orvela.focusScreen", plain(ExternalRequestAction::focusScreen)},
        {"FocusScreen", plain(ExternalRequestAction::focusScreen)},
        {"com.zulk.orvela.exposureScreen", plain(ExternalRequestAction::exposureScreen)},
        {"ExposureScreen", plain(ExternalRequestAction::exposureScreen)},
        {"com.zulk.orvela.isoDurationScreen", plain(ExternalRequestAction::exposureScreen)},
        {"IsoDurationScreen", plain(ExternalRequestAction::exposureScreen)},
        {"com.zulk.orvela.whiteBalanceScreen", plain(ExternalRequestAction::whiteBalanceScreen)},
        {"WhiteBalanceScreen", plain(ExternalRequestAction::whiteBalanceScreen)},
        {"com.zulk.orvela.showLastPhoto", plain(ExternalRequestAction::lastPhoto)},
        {"orvela://showLastPhoto", plain(ExternalRequestAction::lastPhoto)},
        {"com.zulk.orvela.resetFocus", plain(ExternalRequestAction::resetFocus)},
        {"com.zulk.orvela.resetExposure", plain(ExternalRequestAction::resetExposure)},
        {"com.zulk.orvela.resetWhiteBalance", plain(ExternalRequestAction::resetWhiteBalance)},
        {"com.zulk.orvela.resetCurrentCamera", plain(ExternalRequestAction::resetCurrentCamera)},
        {"com.zulk.orvela.switchToSelfieCamera", plain(ExternalRequestAction::frontCamera)},
        {"orvela://selfieCamera", plain(ExternalRequestAction::frontCamera)},
        {"com.zulk.orvela.switchToBackCamera", plain(ExternalRequestAction::backWideAngleCamera)},
        {"orvela://switchToBackCamera", plain(ExternalRequestAction::backWideAngleCamera)},
        {"com.zulk.orvela.switchToTelephotoCamera", plain(ExternalRequestAction::backTelephotoCamera)},
        {"orvela://switchToTelephotoCamera", plain(ExternalRequestAction::backTelephotoCamera)},
        {"com.zulk.orvela.switchToUltraWideCamera", plain(ExternalRequestAction::backUltraWideCamera)},
        {"orvela://switchToUltraWideCamera", plain(ExternalRequestAction::backUltraWideCamera)},
        {"com.zulk.orvela.selectNextBackCamera", plain(ExternalRequestAction::previousLens)},
        {"orvela://selectNextBackCamera", plain(ExternalRequestAction::previousLens)},
        {"com.zulk.orvela.showCameraProfiles", plain(ExternalRequestAction::touchesOnly)},
        {"orvela://showCameraProfiles", plain(ExternalRequestAction::touchesOnly)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ExternalRequestTable::lookup(c.request), c.expected);
    }
    // The table holds exactly these strings, each once.
    std::set<std::string> listed;
    // A set silently folds repeats, so the count below can't reveal a duplicate. The insert result
    // does: second is false when the string was already there.
    for (const auto& entry : ExternalRequestTable::entries()) EXPECT_TRUE(listed.insert(entry.first).second) << entry.first;
    // With the 36 rows above, a 37th distinct string in the table fails here even though every
    // lookup passed.
    EXPECT_EQ(listed.size(), std::size(cases));
}

TEST(ExternalRequestTable, NearMissesAreNotInTheTable) {
    for (const char* request : {"orvela://Burst", "ORVELA://burst", "orvela://burst/", "orvela://burst?mode=0",
                                "orvela://burst#x", " orvela://burst", "orvela://", "orvela:", "", "orvela://singleshot",
                                "com.zulk.orvela.burst", "com.zulk.orvela.", "com.zulk.orvela.FocusScreen",
                                "focusScreen", "orvela://FocusScreen", "orvela://resetFocus", "Com.zulk.orvela.depthMode",
                                "com.zulk.orvela.depthMode "}) {
        // The quotes make the empty string and leading or trailing spaces visible in a failure
        // message.
        EXPECT_EQ(ExternalRequestTable::lookup(request), std::nullopt) << '"' << request << '"';
    }
}

TEST(ExternalRequestTable, ActivityTypesShareTheApplicationsPrefix) {
    EXPECT_EQ(ExternalRequestTable::activityType("resetFocus"), "com.zulk.orvela.resetFocus");
    // Ties the named constant to the built string, so the two can't drift apart.
    EXPECT_EQ(ExternalRequestTable::activityType("capturePhoto"), ExternalRequestTable::capturePhotoActivityType);
}

// ---- The file format a shooting-mode request brings back ---------------------------------------

class ShootingModeFileFormatTest : public ::testing::Test {
protected:
    // The shared store is not cleared by this fixture, so each test has to put the key it reads
    // into a known state itself.
    std::shared_ptr<defaults::UserDefaults> settings = defaults::UserDefaults::standard();
};

TEST_F(ShootingModeFileFormatTest, EachModeReadsItsOwnKey) {
    // The suffix is not simply the mode's number: single shot is mode 1 in the cases below, yet
    // its key ends in 4.
    EXPECT_EQ(app::fileFormatKeyForShootingMode(ShootingMode::singleShot), "fileFormatShootingMode4");
    EXPECT_EQ(app::fileFormatKeyForShootingMode(ShootingMode::burst), "fileFormatShootingMode5");
    // These modes do use their own number as the suffix. The optional from fromNumber is
    // dereferenced unchecked, so each number listed must name a mode.
    for (int mode : {3, 6, 7, 8}) {
        EXPECT_EQ(app::fileFormatKeyForShootingMode(*shooting_mode::fromNumber(mode)),
                  "fileFormatShootingMode" + std::to_string(mode));
    }
}

// The same kept value can mean different things by mode. A kept 3 without RAW is PNG in mode 0,
// but in single shot it falls back to HEIF or JPG, depending on hevc. An expected nullopt means
// the request brings back no format, which differs from the fallback used when nothing is kept.
TEST_F(ShootingModeFileFormatTest, TheKeptFormatOrTheFallbackByWhatTheOutputOffers) {
    struct Case {
        int mode;
        std::optional<foundation::Value> kept;
        bool hevc, raw;
        std::optional<FileFormat> expected;
    };
    // The stored type matters as well as the value: 2.0 counts as the integer 2 and gives TIFF,
    // while true and "2" count as nothing kept. A kept 42 is JPG even with hevc on, so an unknown
    // number does not take the HEIF fallback.
    const Case cases[] = {
        // Nothing kept, or not an integer: HEIF where HEVC is written, else JPG.
        {0, std::nullopt, true, false, F::heif},
        {0, std::nullopt, false, false, F::jpg},
        {6, foundation::Value("2"), true, false, F::heif},
        {7, foundation::Value(true), false, false, F::jpg},
        // The other modes take any kept integer as it is; one that names no format is JPG.
        {0, foundation::Value(3), false, false, F::png},
        {3, foundation::Value(9), false, false, F::proRawPlus},
        {8, foundation::Value(42), true, false, F::jpg},
        {6, foundation::Value(2.0), false, false, F::tiff},
        // Single shot: 0, 1, 2 and 4 as kept; 3 only with RAW; anything else leaves the format.
        {1, foundation::Value(0), true, false, F::jpg},
        {1, foundation::Value(2), true, false, F::tiff},
        {1, foundation::Value(4), false, false, F::raw},
        {1, foundation::Value(3), false, true, F::png},
        {1, foundation::Value(3), true, false, F::heif},
        {1, foundation::Value(3), false, false, F::jpg},
        {1, foundation::Value(5), true, true, std::nullopt},
        {1, foundation::Value(6), true, true, std::nullopt},
        {1, foundation::Value(-1), true, true, std::nullopt},
        {1, foundation::Value("4"), false, false, F::jpg},
        {1, std::nullopt, true, false, F::heif},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kept "
                                        << (c.kept ? c.kept->description() : std::string("nothing")) << " hevc "
                                        << c.hevc << " raw " << c.raw);
        const ShootingMode mode = *shooting_mode::fromNumber(c.mode);
        // Going through the key function puts the value where the mode looks for it: a mode 1 row
        // writes to fileFormatShootingMode4.
        const auto key = app::fileFormatKeyForShootingMode(mode);
        if (c.kept) {
            settings->set(*c.kept, key);
        } else {
            // Rows share keys, so absence has to be made. The last row follows one that stored "4"
            // under the same key and would otherwise read that.
            settings->removeObject(key);
        }
        // Optionals are compared here, so a row expecting nullopt fails if any format comes back.
        EXPECT_EQ(app::fileFormatForShootingModeRequest(mode, *settings, c.hevc, c.raw), c.expected);
    }
}

TEST_F(ShootingModeFileFormatTest, AKeptNumberBeyondTheIntRangeDoesNotWrapOntoAFormat) {
    // 2^32 + 6 would wrap round to 6 (HEIF); a number that names no format is JPG.
    settings->set(foundation::Value(std::int64_t{4294967302}), "fileFormatShootingMode5");
    // With hevc false the fallback is JPG, so HEIF could come only from a wrapped number.
    const auto format = app::fileFormatForShootingModeRequest(ShootingMode::burst, *settings, false, false);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(format);
    EXPECT_EQ(*format, FileFormat::jpg);
}

}  // namespace
}  // namespace external_request_table_tests
