// Device profiles: the shipped profiles, the traits the application gates on, and the messages
// for files that cannot be used.
#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

namespace device_profile_tests {

using device::CameraPosition;
using device::DeviceProfile;
using device::SystemVersion;
namespace type = device::deviceType;

namespace {

// Takes the largest of the four sides, whichever side it is on. The portrait insets {47, 0, 34, 0}
// give 47, and {20, 0, 0, 0} give 20.
double largestInset(const gfx::EdgeInsets& insets) {
    return std::max({insets.top, insets.left, insets.bottom, insets.right});
}

// The last maximum photo dimensions of every format of the back wide camera reach past 8000
// pixels somewhere: the camera screen's ultra-resolution rule.
bool isUltraResolutionCapable(const DeviceProfile& profile) {
    // The lookup gives a null pointer when the profile has no such camera, and a profile without a
    // back wide camera counts as not capable.
    const auto* wide = profile.camera(type::wideAngle, CameraPosition::back);
    if (!wide) return false;
    return std::any_of(wide->formats.begin(), wide->formats.end(), [](const device::CameraFormat& f) {
        // The emptiness check has to come first, because back() on an empty vector is undefined. A
        // single matching format is enough. The bound of 8001 leaves out a width of exactly 8000,
        // while the notched phone's 8064 passes.
        return !f.supportedMaxPhotoDimensions.empty() && f.supportedMaxPhotoDimensions.back().width >= 8001;
    });
}

// The base document that the parsing tests edit. It has one camera with one format, so paths such
// as cameras[0].formats[0] exist and index 1 is already out of range. Several expected messages
// depend on what it holds or omits: minISO 32 makes a maxISO of 10 reversed, and with no zoom
// limit given, a secondary zoom must be "above 1 and at most 1", which no number meets. Check the
// error table when changing a value here.
const char* kMinimal = R"({
  "modelIdentifier": "Test1,1", "idiom": "phone", "systemVersion": "17.0",
  "screen": {"width": 390, "height": 844, "scale": 3},
  "cameras": [{
    "uniqueID": "wide", "deviceType": "builtInWideAngleCamera", "position": "back",
    "lensAperture": 1.8, "focalLength": 26,
    "formats": [{"dimensions": [1920, 1080], "videoFieldOfView": 70, "minISO": 32, "maxISO": 3200,
                 "minExposureDuration": 0.0001, "maxExposureDuration": 1,
                 "videoSupportedFrameRateRanges": [[1, 30]]}]
  }]
})";

// Parses the text anew on every call, so a test can change its document without affecting the next
// case.
nlohmann::json minimal() { return nlohmann::json::parse(kMinimal); }

// Turns the result of a parse into one string that can be compared. A successful load gives
// "(loaded)", which matches no expected message, so a case that wrongly loads fails with readable
// text and error() is never asked of a loaded profile.
std::string loadError(const std::string& text, const std::string& source = "test.json") {
    const auto profile = DeviceProfile::parse(text, source);
    return profile ? "(loaded)" : profile.error();
}

}  // namespace

TEST(DeviceProfile, EveryShippedProfileLoadsWithConsistentCameras) {
    const auto names = DeviceProfile::availableNames();
    // The comparison covers order as well as content, so a newly shipped profile has to be added
    // here at its place in the list. It is an ASSERT because the loop below loads whatever names
    // were returned.
    ASSERT_EQ(names, (std::vector<std::string>{"phone-classic", "phone-notched", "tablet"}));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const DeviceProfile profile = *DeviceProfile::load(name);
        EXPECT_EQ(profile.name, name);
        EXPECT_FALSE(profile.modelIdentifier.empty());
        EXPECT_GT(profile.screenSize.width, 0);
        // Screen sizes are given for portrait, so the width may not exceed the height.
        EXPECT_LE(profile.screenSize.width, profile.screenSize.height);
        // Without this check a profile with no cameras would pass the loop below without testing
        // anything.
        ASSERT_FALSE(profile.cameras.empty());
        EXPECT_NE(profile.camera(type::wideAngle, CameraPosition::back), nullptr);
        EXPECT_NE(profile.camera(type::wideAngle, CameraPosition::front), nullptr);
        for (const auto& camera : profile.cameras) {
            SCOPED_TRACE(camera.uniqueID);
            // This also catches a camera with no formats, since no index is below a size of 0.
            EXPECT_LT(camera.activeFormatIndex, camera.formats.size());
            // Looks cameras up by ID rather than by type and position: every part a virtual camera
            // names must be a camera of the same profile. For a camera that names no parts the
            // loop does nothing.
            for (const auto& id : camera.constituentDeviceIDs) EXPECT_NE(profile.camera(id), nullptr);
            for (const auto& format : camera.formats) {
                EXPECT_LE(format.minISO, format.maxISO);
                EXPECT_FALSE(format.videoSupportedFrameRateRanges.empty());
            }
        }
    }
}

TEST(DeviceProfile, ShippedProfilesCoverEachLayoutAndVersionGate) {
    // Rows are filled in by position, so a new member needs a value at the same place in each row.
    // Insets are written top, left, bottom, right.
    struct Case {
        std::string name;
        device::Idiom idiom;
        gfx::Size screen;
        double scale;
        gfx::EdgeInsets portraitInsets;
        bool notch;
        bool homeButton;
        bool notchedLayout;  // largest portrait inset of at least 38 points
        bool ultraResolution;
        // Together the gates fix a range for each profile's version. The classic phone passes 14.3
        // but not 16. The tablet passes 17 but not 17.2. The notched phone passes 18 and so the
        // rest.
        bool atLeast14_3, atLeast16, atLeast17, atLeast17_2, atLeast18;
    };
    // The tablet has neither a notch nor a home button, so neither trait can be derived by
    // negating the other.
    const Case cases[] = {
        {"phone-notched", device::Idiom::phone, {390, 844}, 3, {47, 0, 34, 0},
         true, false, true, true, true, true, true, true, true},
        {"phone-classic", device::Idiom::phone, {414, 736}, 3, {20, 0, 0, 0},
         false, true, false, false, true, false, false, false, false},
        {"tablet", device::Idiom::pad, {1024, 1366}, 2, {24, 0, 20, 0},
         false, false, false, false, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto profile = *DeviceProfile::load(c.name);
        EXPECT_EQ(profile.idiom, c.idiom);
        EXPECT_EQ(profile.screenSize, c.screen);
        EXPECT_EQ(profile.screenScale, c.scale);
        // Orientation 1 is portrait.
        EXPECT_EQ(profile.safeAreaInsets(1), c.portraitInsets);
        EXPECT_EQ(profile.hasNotch, c.notch);
        EXPECT_EQ(profile.hasHomeButton, c.homeButton);
        // Derived from the insets, independently of hasNotch. The largest insets are 47, 20 and
        // 24, so only the notched phone reaches 38.
        EXPECT_EQ(largestInset(profile.safeAreaInsets(1)) >= 38, c.notchedLayout);
        EXPECT_EQ(isUltraResolutionCapable(profile), c.ultraResolution);
        EXPECT_EQ(profile.systemVersion.isAtLeast(14, 3), c.atLeast14_3);
        EXPECT_EQ(profile.systemVersion.isAtLeast(16), c.atLeast16);
        EXPECT_EQ(profile.systemVersion.isAtLeast(17), c.atLeast17);
        EXPECT_EQ(profile.systemVersion.isAtLeast(17, 2), c.atLeast17_2);
        EXPECT_EQ(profile.systemVersion.isAtLeast(18), c.atLeast18);
    }
}

TEST(DeviceProfile, NotchedPhoneHasEveryLensChoice) {
    const auto profile = *DeviceProfile::load("phone-notched");
    EXPECT_TRUE(profile.systemVersion >= SystemVersion(18));
    for (const auto t : {type::ultraWide, type::wideAngle, type::telephoto, type::triple,
                         type::dualWide, type::dual}) {
        EXPECT_NE(profile.camera(t, CameraPosition::back), nullptr) << t;
    }
    const auto* triple = profile.camera(type::triple, CameraPosition::back);
    // The order of the IDs is compared too, not just which ones are present.
    EXPECT_EQ(triple->constituentDeviceIDs,
              (std::vector<std::string>{"back-ultra-wide", "back-wide", "back-telephoto"}));
    EXPECT_TRUE(triple->isVirtualDevice());

    // The second-telephoto choice: the wide camera's full-resolution format reaches 8064 x 6048
    // and offers a native 2x crop.
    const auto* wide = profile.camera(type::wideAngle, CameraPosition::back);
    // at() throws on an index out of range, which the test framework reports as a failure, where
    // operator[] would be undefined.
    const auto& photo = wide->formats.at(wide->activeFormatIndex);
    EXPECT_EQ(photo.supportedMaxPhotoDimensions.back(), (device::PixelDimensions{8064, 6048}));
    EXPECT_EQ(photo.secondaryNativeResolutionZoomFactors, std::vector<double>{2.0});

    // Depth comes from the front depth camera and the virtual back cameras, each format offering a
    // 16-bit disparity map; the single lenses have none.
    for (const auto& camera : profile.cameras) {
        SCOPED_TRACE(camera.uniqueID);
        // The flag is compared for equality in the three checks below, so they work both ways: a
        // depth-capable camera must offer depth in every format, and any other camera must offer
        // none.
        const bool depthCapable = camera.deviceType == type::trueDepth || camera.isVirtualDevice();
        for (const auto& format : camera.formats) {
            EXPECT_EQ(format.supportsDepthData, depthCapable);
            EXPECT_EQ(!format.supportedDepthDataFormats.empty(), depthCapable);
            // any_of over an empty list is false, so the same comparison also holds for lenses
            // without depth formats.
            EXPECT_EQ(std::any_of(format.supportedDepthDataFormats.begin(), format.supportedDepthDataFormats.end(),
                                  [](const device::DepthDataFormat& d) { return d.mediaSubType == "hdis"; }),
                      depthCapable);
        }
    }
    EXPECT_NE(profile.camera(type::trueDepth, CameraPosition::front), nullptr);
    EXPECT_TRUE(profile.hasMotionSensors && profile.hasLocationServices && profile.isWatchPaired);
    // Points times scale: 390 x 3 = 1170 and 844 x 3 = 2532.
    EXPECT_EQ(profile.screenPixelSize(), (gfx::Size{1170, 2532}));
}

TEST(DeviceProfile, ClassicPhoneHasOneLensEachSide) {
    const auto profile = *DeviceProfile::load("phone-classic");
    // With exactly two cameras, the back and front wide ones found below are the whole set, which
    // leaves no room for a virtual or depth camera.
    ASSERT_EQ(profile.cameras.size(), 2u);
    EXPECT_NE(profile.camera(type::wideAngle, CameraPosition::back), nullptr);
    EXPECT_NE(profile.camera(type::wideAngle, CameraPosition::front), nullptr);
    for (const auto& format : profile.camera(type::wideAngle, CameraPosition::back)->formats) {
        EXPECT_TRUE(format.secondaryNativeResolutionZoomFactors.empty());
        EXPECT_FALSE(format.supportsDepthData);
    }
}

TEST(DeviceProfile, InsetsOfUnlistedOrientationsTurnWithThePortraitOnes) {
    auto json = minimal();
    // Only portrait and one landscape side are listed, so the test sees both derived and explicit
    // insets. Sides left out of an entry count as 0.
    json["safeAreaInsets"] = {{"portrait", {{"top", 47}, {"bottom", 34}}},
                              {"landscapeLeft", {{"left", 10}}}};
    const auto profile = *DeviceProfile::parse(json.dump(), "phone.json");
    // The document gives no name of its own, so both names come from the source "phone.json"
    // without its extension.
    EXPECT_EQ(profile.name, "phone");
    EXPECT_EQ(profile.deviceName, "phone");
    EXPECT_EQ(profile.safeAreaInsets(1), (gfx::EdgeInsets{47, 0, 34, 0}));
    // Orientation 2 is portrait upside down: top and bottom change places.
    EXPECT_EQ(profile.safeAreaInsets(2), (gfx::EdgeInsets{34, 0, 47, 0}));
    // Orientation 3 is not listed, so it is turned from portrait: the top inset of 47 moves to the
    // left and the bottom inset of 34 to the right.
    EXPECT_EQ(profile.safeAreaInsets(3), (gfx::EdgeInsets{0, 47, 0, 34}));
    // Orientation 4 is the listed "landscapeLeft". Its entry replaces the turned portrait insets
    // entirely and is not merged with them: the right side is 0, not a portrait value.
    EXPECT_EQ(profile.safeAreaInsets(4), (gfx::EdgeInsets{0, 10, 0, 0}));
    // Values outside 1 to 4 fall back to portrait.
    EXPECT_EQ(profile.safeAreaInsets(0), profile.safeAreaInsets(1));
    EXPECT_EQ(profile.safeAreaInsets(9), profile.safeAreaInsets(1));

    // Without a "highResolutionStillImageDimensions" the format's largest still stands in.
    const auto& format = profile.cameras.at(0).formats.at(0);
    // The base document lists no maximum photo dimensions either, so the largest still is the
    // format's own 1920 x 1080.
    EXPECT_EQ(format.highResolutionStillImageDimensions, (device::PixelDimensions{1920, 1080}));
}

TEST(DeviceProfile, BadContentNamesTheFileAndTheField) {
    // One way to spoil the base document: edit changes it in place, and message is the start of
    // the error expected from it. The field paths use dots for members and brackets for array
    // indexes.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::string message;
    };
    // Each edit should break a single rule, or the reported error would depend on the order in
    // which fields are checked. Messages may stop early, since just the beginning is compared. The
    // 60000 x 60000 cases come to 3,600,000,000 pixels, far above the limit of 134217728 and also
    // more than a signed 32-bit integer can hold.
    const Case cases[] = {
        {"missing idiom", [](auto& j) { j.erase("idiom"); }, "test.json: field \"idiom\" is missing"},
        {"unknown idiom", [](auto& j) { j["idiom"] = "watch"; },
         "test.json: field \"idiom\": expected \"phone\" or \"pad\", got \"watch\""},
        {"bad version", [](auto& j) { j["systemVersion"] = "17.x"; },
         "test.json: field \"systemVersion\": expected a version such as \"17.4\" or \"17.4.1\", got \"17.x\""},
        {"version as number", [](auto& j) { j["systemVersion"] = 17.2; },
         "test.json: field \"systemVersion\": expected a string"},
        {"zero scale", [](auto& j) { j["screen"]["scale"] = 0; },
         "test.json: field \"screen.scale\": expected a number above 0 and at most 4, got 0"},
        {"string width", [](auto& j) { j["screen"]["width"] = "390"; },
         "test.json: field \"screen.width\": expected a number"},
        {"preview side too large", [](auto& j) { j["screen"]["previewLongSide"] = 4000; },
         "test.json: field \"screen.previewLongSide\": expected a number of at least 160 and at most 1920, got 4000"},
        {"misspelt field", [](auto& j) { j["screen"]["scael"] = 3; },
         "test.json: field \"screen.scael\": is not a known field"},
        {"notch not bool", [](auto& j) { j["notch"] = 1; }, "test.json: field \"notch\": expected true or false"},
        {"negative inset", [](auto& j) { j["safeAreaInsets"] = {{"portrait", {{"top", -1}}}}; },
         "test.json: field \"safeAreaInsets.portrait.top\": expected a number of at least 0, got -1"},
        {"insets without portrait", [](auto& j) { j["safeAreaInsets"] = nlohmann::json::object(); },
         "test.json: field \"safeAreaInsets.portrait\" is missing"},
        {"cameras not array", [](auto& j) { j["cameras"] = 3; }, "test.json: field \"cameras\": expected an array"},
        {"unknown device type", [](auto& j) { j["cameras"][0]["deviceType"] = "builtInFisheye"; },
         "test.json: field \"cameras[0].deviceType\": unknown device type \"builtInFisheye\""},
        {"bad position", [](auto& j) { j["cameras"][0]["position"] = "side"; },
         "test.json: field \"cameras[0].position\": expected \"back\", \"front\" or \"unspecified\", got \"side\""},
        {"no formats", [](auto& j) { j["cameras"][0]["formats"] = nlohmann::json::array(); },
         "test.json: field \"cameras[0].formats\": expected at least one entry"},
        {"ISO range reversed", [](auto& j) { j["cameras"][0]["formats"][0]["maxISO"] = 10; },
         "test.json: field \"cameras[0].formats[0].maxISO\": must not be below \"minISO\""},
        {"dimensions not a pair", [](auto& j) { j["cameras"][0]["formats"][0]["dimensions"] = {1920}; },
         "test.json: field \"cameras[0].formats[0].dimensions\": expected [width, height] in whole pixels"},
        {"fractional dimensions",
         [](auto& j) { j["cameras"][0]["formats"][0]["supportedMaxPhotoDimensions"] = {{4032.5, 3024}}; },
         "test.json: field \"cameras[0].formats[0].supportedMaxPhotoDimensions[0]\": expected [width, height]"},
        {"more pixels than a picture holds",
         [](auto& j) { j["cameras"][0]["formats"][0]["dimensions"] = {60000, 60000}; },
         "test.json: field \"cameras[0].formats[0].dimensions\": expected at most 134217728 pixels, got 60000 x 60000"},
        {"a photo size of more pixels than a picture holds",
         [](auto& j) { j["cameras"][0]["formats"][0]["supportedMaxPhotoDimensions"] = {{4032, 3024}, {60000, 60000}}; },
         "test.json: field \"cameras[0].formats[0].supportedMaxPhotoDimensions[1]\": expected at most 134217728 pixels"},
        {"frame rates reversed",
         [](auto& j) { j["cameras"][0]["formats"][0]["videoSupportedFrameRateRanges"] = {{60, 30}}; },
         "test.json: field \"cameras[0].formats[0].videoSupportedFrameRateRanges[0]\": the minimum frame rate is above the maximum"},
        {"secondary zoom beyond max",
         [](auto& j) { j["cameras"][0]["formats"][0]["secondaryNativeResolutionZoomFactors"] = {2.0}; },
         "test.json: field \"cameras[0].formats[0].secondaryNativeResolutionZoomFactors[0]\": expected a number above 1 and at most 1, got 2.0"},
        {"unknown depth subtype",
         [](auto& j) {
             // The first entry is valid, so the [1] in the message shows that the index of the
             // failing entry is reported.
             j["cameras"][0]["formats"][0]["supportedDepthDataFormats"] = {
                 {{"mediaSubType", "hdis"}, {"dimensions", {320, 240}}, {"videoSupportedFrameRateRanges", {{2, 30}}}},
                 {{"mediaSubType", "yuv"}, {"dimensions", {320, 240}}, {"videoSupportedFrameRateRanges", {{2, 30}}}}};
         },
         "test.json: field \"cameras[0].formats[0].supportedDepthDataFormats[1].mediaSubType\": expected \"hdis\", \"fdis\", \"hdep\" or \"fdep\", got \"yuv\""},
        {"depth format without frame rates",
         [](auto& j) {
             j["cameras"][0]["formats"][0]["supportedDepthDataFormats"] = {
                 {{"mediaSubType", "hdis"}, {"dimensions", {320, 240}}}};
         },
         "test.json: field \"cameras[0].formats[0].supportedDepthDataFormats[0].videoSupportedFrameRateRanges\" is missing"},
        {"active format out of range", [](auto& j) { j["cameras"][0]["activeFormatIndex"] = 1; },
         "test.json: field \"cameras[0].activeFormatIndex\": expected a number of at least 0 and at most 0, got 1"},
        {"duplicate ID", [](auto& j) { j["cameras"].push_back(j["cameras"][0]); },
         "test.json: field \"cameras[1].uniqueID\": \"wide\" is used by an earlier camera"},
        {"unknown constituent",
         [](auto& j) {
             // A deep copy, so the changes below leave camera 0 as it was. The new ID is needed,
             // as otherwise the duplicate ID would be an error in its own right.
             auto dual = j["cameras"][0];
             dual["uniqueID"] = "dual";
             dual["deviceType"] = "builtInDualCamera";
             // Two entries satisfy the minimum for a virtual device, and "wide" exists, which
             // leaves "tele" at index 1 as the one fault.
             dual["constituentDeviceIDs"] = {"wide", "tele"};
             j["cameras"].push_back(dual);
         },
         "test.json: field \"cameras[1].constituentDeviceIDs[1]\": no camera has the ID \"tele\""},
        {"one constituent", [](auto& j) { j["cameras"][0]["constituentDeviceIDs"] = {"wide"}; },
         "test.json: field \"cameras[0].constituentDeviceIDs\": a virtual device needs at least two cameras"},
    };
    for (const auto& c : cases) {
        auto json = minimal();
        c.edit(json);
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". The streamed text is evaluated only when the check fails.
        EXPECT_EQ(loadError(json.dump()).rfind(c.message, 0), 0u)
            << c.what << "\n  got: " << loadError(json.dump()) << "\n  want: " << c.message;
    }
}

TEST(DeviceProfile, UnreadableFilesSayWhy) {
    // The process ID in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("orvela-device-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto broken = folder / "broken.json";
    std::ofstream(broken) << "{\n  \"idiom\": \"phone\",\n  \"screen\": \n}\n";
    const auto list = folder / "list.json";
    // Valid JSON, but an array, so it passes the parser and is refused by the check of the top
    // level.
    std::ofstream(list) << "[1, 2]";

    // load accepts a shipped profile's name or a file path, and the two fail differently: an
    // unknown name lists the known ones, while a missing file is reported by its path.
    const struct {
        std::string argument;
        std::string message;
    } cases[] = {
        {"no-such-device", "unknown device profile \"no-such-device\" (known: phone-classic, phone-notched, tablet)"},
        {(folder / "absent.json").string(), (folder / "absent.json").string() + ": no such device profile file"},
        {broken.string(), broken.string() + ": not valid JSON: parse error at line 4, column 1"},
        {list.string(), list.string() + ": expected a JSON object at the top level"},
        {"", "no device profile named"},
    };
    for (const auto& c : cases) {
        const auto profile = DeviceProfile::load(c.argument);
        // An ASSERT, because the next line reads error(), which has meaning only after a failed
        // load.
        ASSERT_FALSE(profile) << c.argument << " loaded";
        EXPECT_EQ(profile.error().rfind(c.message, 0), 0u) << profile.error();
    }
    std::filesystem::remove_all(folder);
}

TEST(DeviceProfile, CurrentDefaultsToTheNotchedPhoneAndIsSharedAcrossThreads) {
    // The current profile is shared by the whole process, so an earlier test may have replaced it.
    // Resetting first makes the default observable.
    DeviceProfile::resetCurrent();
    EXPECT_EQ(DeviceProfile::current()->name, "phone-notched");

    // Both profiles are loaded before the reader starts, so the loop below does nothing but swap
    // pointers.
    auto tablet = std::make_shared<const DeviceProfile>(*DeviceProfile::load("tablet"));
    auto classic = std::make_shared<const DeviceProfile>(*DeviceProfile::load("phone-classic"));
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    std::thread reader([&] {
        while (!stop) {
            // The local shared pointer keeps this profile alive while its name is read, even if
            // the other thread replaces the current one in between.
            const auto profile = DeviceProfile::current();
            if (profile->name == "tablet" || profile->name == "phone-classic") ++seen;
        }
    });
    // Odd steps set the tablet, and the last step is 1999, so the tablet is what remains for the
    // check after the loop.
    for (int i = 0; i < 2000; ++i) DeviceProfile::setCurrent(i % 2 ? tablet : classic);
    // Has to come before join, or the reader would never leave its loop. The join in turn must
    // happen before the captured locals go out of scope.
    stop = true;
    reader.join();
    // Compares pointers, not contents: current() hands back the very object that was set.
    EXPECT_EQ(DeviceProfile::current(), tablet);
    // Also leaves the default in place for tests that run later in the same process.
    DeviceProfile::resetCurrent();
    EXPECT_EQ(DeviceProfile::current()->name, "phone-notched");
}

TEST(SystemVersion, ParsesAndComparesPartByPart) {
    // Parts left out count as not given rather than as an error: one, two or three numbers are
    // accepted.
    EXPECT_EQ(SystemVersion::parse("17"), SystemVersion(17));
    EXPECT_EQ(SystemVersion::parse("17.4"), SystemVersion(17, 4));
    EXPECT_EQ(SystemVersion::parse("17.4.1"), SystemVersion(17, 4, 1));
    // Covers empty parts, a fourth part, letters, a sign, an inner space and an overlong number.
    // The last is refused although 1234567890 would fit in a 32-bit integer.
    for (const char* bad : {"", "17.", ".4", "17.4.1.2", "a", "17.-1", "17 .4", "1234567890"}) {
        EXPECT_FALSE(SystemVersion::parse(bad).has_value()) << bad;
    }
    // Parts compare as numbers. Read as a decimal fraction or as text, 17.10 would come before
    // 17.2.
    EXPECT_LT(SystemVersion(17, 2), SystemVersion(17, 10));
    EXPECT_LT(SystemVersion(16, 9, 9), SystemVersion(17));
    EXPECT_TRUE(SystemVersion(17, 2).isAtLeast(17, 2));
    // The minor part decides, 1 against 2, so the patch of 9 is never weighed.
    EXPECT_FALSE(SystemVersion(17, 1, 9).isAtLeast(17, 2));
    EXPECT_TRUE(SystemVersion(14, 3).isAtLeast(14, 3));
    // A patch that was not given is left out of the text instead of being written as ".0".
    EXPECT_EQ(SystemVersion(17, 4).description(), "17.4");
    EXPECT_EQ(SystemVersion(17, 4, 1).description(), "17.4.1");
}

}  // namespace device_profile_tests
