// The GPS dictionary the camera controller keeps from its location manager's fixes and headings:
// hemispheres, altitude below sea level, speed, invalid values, the fix's date and time in UTC
// whatever the user's locale, calendar and zone, and the image direction by camera and interface
// orientation.
#include "capture/MainViewController.h"

#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "onboarding/PermissionsButton.h"
#include "onboarding/PermissionsVC.h"
#include "platform/capture/Authorization.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/ui/Button.h"

#include "platform/capture/Device.h"
#include "platform/capture/DevicePosition.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/location/Heading.h"
#include "platform/location/Location.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gps_metadata_tests {

namespace gps = imaging::property::gps;
using foundation::ValueDictionary;

namespace {

// 2023-12-31 22:30:00.25 UTC: 00:30 on 1 January 2024 two hours east of UTC.
constexpr double kNewYearTwoHoursEast = 1704061800.25;

// The accuracy of 5.0 comes back as the positioning error. The default speed is in metres per
// second, so 10 is stored as 36 kilometres per hour.
location::Location fix(double latitude, double longitude, double altitude, double speed = 10,
                       double timestamp = kNewYearTwoHoursEast) {
    return location::Location({latitude, longitude}, altitude, 5.0, 3.0, 90.0, speed, foundation::Date(timestamp));
}

// A missing key gives nullopt instead of a null dereference, so comparing it with an expected text
// fails cleanly.
std::optional<std::string> stringAt(const ValueDictionary& dictionary, const char* key) {
    const foundation::Value* value = dictionary.find(key);
    return value ? value->stringValue() : std::nullopt;
}
// As above for numbers; callers can tell an absent value from a stored 0.
std::optional<double> doubleAt(const ValueDictionary& dictionary, const char* key) {
    const foundation::Value* value = dictionary.find(key);
    return value ? value->doubleValue() : std::nullopt;
}

// Calls the location callbacks directly on a controller whose camera is never started, then reads
// the dictionary back once the queues have run.
class GPSMetadata : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        controller = std::make_shared<MainViewController>();
        manager = location::LocationManager::make();
    }
    // Locale, time zone and the shared application outlive a test, so what one test sets here
    // would reach the next.
    void TearDown() override {
        foundation::Locale::setCurrent(std::nullopt);
        foundation::TimeZone::setCurrent(std::nullopt);
        ui::Application::resetShared();
    }

    // The background formatting, then the main queue's update.
    ValueDictionary settled() {
        // The order is needed: the background work posts its result to the main queue, which
        // advance(0) then runs. Turned round, the copy could be taken before the update arrived.
        dispatch::Queue::global(dispatch::QualityOfService::background)->wait();
        dispatch::Clock::advance(0);
        return controller->copyGPSDictionary();
    }
    // Passes the fixes through the controller's own callback, in one call as a location manager
    // would, and returns the dictionary after they were handled.
    ValueDictionary deliver(const std::vector<location::Location>& locations) {
        controller->locationManager(*manager, locations);
        return settled();
    }
    // Degrees clockwise from north. A negative angle stands for a heading the platform could not
    // determine.
    ValueDictionary deliver(double trueHeading) {
        location::Heading heading;
        heading.magneticHeading = trueHeading;
        heading.trueHeading = trueHeading;
        controller->locationManager(*manager, heading);
        return settled();
    }

    std::shared_ptr<MainViewController> controller;
    // Serves as the argument the callbacks require; the fixes and headings come from the tests and
    // not from it.
    std::shared_ptr<location::LocationManager> manager;
};

TEST_F(GPSMetadata, HemispheresAltitudeSpeedAndAccuracyOfTheFix) {
    // The first three members are the fix as delivered. The rest is what must be stored:
    // magnitudes without a sign, with the side kept in the reference beside each.
    struct Row {
        double latitude, longitude, altitude;
        double absLatitude;
        const char* latitudeRef;
        double absLongitude;
        const char* longitudeRef;
        double absAltitude;
        int altitudeRef;
    };
    // In the second row -33.5, -70.6 and -520 become 33.5 S, 70.6 W and 520 with reference 1,
    // meaning below sea level. The last row has values under one, whose sign must still count.
    const std::vector<Row> rows = {
        {0, 0, 0, 0, "S", 0, "W", 0, 0},  // the equator and the meridian count as south and west
        {-33.5, -70.6, -520, 33.5, "S", 70.6, "W", 520, 1},
        {48.85, 2.35, 35, 48.85, "N", 2.35, "E", 35, 0},
        {-0.5, 179.9, 0.5, 0.5, "S", 179.9, "E", 0.5, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.latitude) + ", " + std::to_string(row.longitude));
        // The controller is shared by the rows, so each fix has to replace the last one's values:
        // the altitude reference goes from 1 in the second row back to 0 in the third.
        const ValueDictionary dictionary = deliver({fix(row.latitude, row.longitude, row.altitude)});
        // Exact equality is fine here, since taking the magnitude changes the sign and rounds
        // nothing.
        EXPECT_EQ(doubleAt(dictionary, gps::latitude), row.absLatitude);
        EXPECT_EQ(stringAt(dictionary, gps::latitudeRef), row.latitudeRef);
        EXPECT_EQ(doubleAt(dictionary, gps::longitude), row.absLongitude);
        EXPECT_EQ(stringAt(dictionary, gps::longitudeRef), row.longitudeRef);
        EXPECT_EQ(doubleAt(dictionary, gps::altitude), row.absAltitude);
        // Looked up raw because the type matters as well as the number: the reference must be
        // stored as an integer and not as a double.
        const foundation::Value* altitudeRef = dictionary.find(gps::altitudeRef);
        ASSERT_NE(altitudeRef, nullptr);
        EXPECT_EQ(altitudeRef->type(), foundation::Value::Type::Int);
        EXPECT_EQ(altitudeRef->intValue(), row.altitudeRef);
        EXPECT_EQ(doubleAt(dictionary, gps::hPositioningError), 5.0);
        // 10 m/s × 3.6 = 36 km/h, and the reference K says kilometres per hour. A missing speed
        // reads as 0 and fails.
        EXPECT_DOUBLE_EQ(doubleAt(dictionary, gps::speed).value_or(0), 36.0);
        EXPECT_EQ(stringAt(dictionary, gps::speedRef), "K");
    }
}

TEST_F(GPSMetadata, OnlyTheLastFixCountsAndAnEmptyListChangesNothing) {
    // Had the first fix won, latitude would be 10 N and altitude 10; the last gives 20 S and 40.
    deliver({fix(10, 10, 10), fix(-20, -30, 40)});
    const ValueDictionary dictionary = deliver({});
    EXPECT_EQ(doubleAt(dictionary, gps::latitude), 20);
    EXPECT_EQ(stringAt(dictionary, gps::latitudeRef), "S");
    EXPECT_EQ(doubleAt(dictionary, gps::altitude), 40);
}

// A negative speed or true heading means the platform has none: no earlier value stays in its
// place, and none is written.
TEST_F(GPSMetadata, InvalidSpeedAndHeadingAreOmitted) {
    // A valid speed is stored first, so its absence after the next fix shows that it was removed
    // and not just never written.
    EXPECT_TRUE(deliver({fix(1, 1, 1, 10)}).contains(gps::speed));
    ValueDictionary dictionary = deliver({fix(1, 1, 1, -1)});
    EXPECT_FALSE(dictionary.contains(gps::speed));
    EXPECT_FALSE(dictionary.contains(gps::speedRef));
    EXPECT_TRUE(dictionary.contains(gps::latitude));

    // The same order for the heading: 120 fills the four keys that -1 must then clear.
    EXPECT_TRUE(deliver(120.0).contains(gps::imgDirection));
    dictionary = deliver(-1.0);
    for (const char* key : {gps::destBearing, gps::destBearingRef, gps::imgDirection, gps::imgDirectionRef})
        EXPECT_FALSE(dictionary.contains(key)) << key;
    // Fixes and headings share one dictionary, so clearing the heading's keys has to leave the
    // fix's alone.
    EXPECT_TRUE(dictionary.contains(gps::latitude));
}

// The stamps are the fix's moment in UTC, in Gregorian years with ASCII digits, whatever calendar
// and digits the user's locale has and whatever zone the device is in.
TEST_F(GPSMetadata, DateAndTimeStampsAreUtcGregorianInEveryLocale) {
    // Helsinki is two hours ahead of UTC in winter, so a stamp made in local time would read
    // 2024:01:01 and 00:30.
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Europe/Helsinki"));
    // Thailand's Buddhist calendar would give the year 2566 and the Japanese one an era year;
    // Iran's locale changes both calendar and digits, and Egypt's can bring Arabic digits.
    for (const char* locale : {"en_US", "th_TH", "ar_EG", "ja_JP@calendar=japanese", "fa_IR"}) {
        SCOPED_TRACE(locale);
        // Set before the fix is delivered, as the stamps are formatted then. The controller is
        // kept from one locale to the next, so it must not depend on the one it began with.
        foundation::Locale::setCurrent(foundation::Locale(locale));
        const ValueDictionary dictionary = deliver({fix(1, 1, 1)});
        EXPECT_EQ(stringAt(dictionary, gps::dateStamp), "2023:12:31");
        // The quarter second of the fix is kept, written as six decimals.
        EXPECT_EQ(stringAt(dictionary, gps::timeStamp), "22:30:00.250000");
    }
}

TEST_F(GPSMetadata, ImageDirectionFollowsTheCameraAndTheInterfaceOrientation) {
    std::shared_ptr<capture::Device> back;
    std::shared_ptr<capture::Device> front;
    // Takes the first camera on each side; the correction tested here differs by position.
    for (const auto& device : capture::Device::allDevices()) {
        if (!back && device->position() == capture::DevicePosition::back) back = device;
        if (!front && device->position() == capture::DevicePosition::front) front = device;
    }
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    // The interface orientation is set on this window, which the local keeps alive through the
    // rows.
    const auto window = ui::Window::make();
    window->setRootViewController(std::make_shared<ui::ViewController>());

    struct Row {
        std::shared_ptr<capture::Device> camera;
        ui::InterfaceOrientation orientation;
        double heading;
        double direction;
    };
    // A front camera looks the other way and adds 180. Landscape left adds 90, landscape right
    // takes 90 away, and upside down changes nothing; the sum is wrapped into 0 to 360. So front
    // at 350 gives 530 - 360 = 170, landscape right at 45 gives -45 + 360 = 315, and front in
    // landscape left at 350 gives 620 - 360 = 260.
    const std::vector<Row> rows = {
        {back, ui::InterfaceOrientation::portrait, 350, 350},
        {front, ui::InterfaceOrientation::portrait, 350, 170},
        {front, ui::InterfaceOrientation::portrait, 10, 190},
        {back, ui::InterfaceOrientation::landscapeLeft, 300, 30},
        {back, ui::InterfaceOrientation::landscapeLeft, 100, 190},
        {back, ui::InterfaceOrientation::landscapeRight, 45, 315},
        {back, ui::InterfaceOrientation::landscapeRight, 200, 110},
        {back, ui::InterfaceOrientation::portraitUpsideDown, 200, 200},
        {front, ui::InterfaceOrientation::landscapeLeft, 350, 260},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.orientation)) + " " + std::to_string(row.heading));
        // Camera and orientation are set before the heading is delivered, because the direction is
        // worked out from them when it is handled.
        controller->videoDevice = row.camera;
        window->setInterfaceOrientation(row.orientation);
        const ValueDictionary dictionary = deliver(row.heading);
        // The bearing is the compass's, without either correction.
        EXPECT_EQ(doubleAt(dictionary, gps::destBearing), row.heading);
        // T means the angle is measured from true north, not magnetic north.
        EXPECT_EQ(stringAt(dictionary, gps::destBearingRef), "T");
        EXPECT_EQ(doubleAt(dictionary, gps::imgDirection), row.direction);
        EXPECT_EQ(stringAt(dictionary, gps::imgDirectionRef), "T");
    }
}

// The controller answers for its location manager through the delegate it hands out.
TEST_F(GPSMetadata, TheLocationManagersDelegateReachesTheController) {
    const auto delegate = controller->gpsLocationManagerDelegate();
    ASSERT_NE(delegate, nullptr);
    // Asking again must give the same object and not a new one for each call.
    EXPECT_EQ(controller->gpsLocationManagerDelegate(), delegate);
    // Goes in through the delegate and comes out of the controller's dictionary: latitude -1 is
    // stored as S only if the call was passed on.
    delegate->locationManagerDidUpdateLocations(*manager, {fix(-1, 2, 3)});
    EXPECT_EQ(stringAt(settled(), gps::latitudeRef), "S");
}

// On the first launch the permissions screen is up: the location authorisation the camera's
// location manager reports reaches its location row.
TEST(GPSMetadataAtFirstLaunch, LocationAuthorisationReachesThePermissionsScreen) {
    using location::AuthorizationStatus;
    // A refusal is an answer just as a permission is, so both must settle the row.
    for (const auto status : {AuthorizationStatus::denied, AuthorizationStatus::authorizedWhenInUse}) {
        SCOPED_TRACE(static_cast<int>(status));
        testing_support::CameraScreenHarness harness(testing_support::loadProfile("phone-notched"));
        // The simulated source is shared by the process. It is cleared and given its status before
        // the controller exists, so the controller's location manager finds the answer already
        // there.
        location::SimulatedLocationSource::shared().reset();
        location::SimulatedLocationSource::shared().setAuthorizationStatus(status);
        // Undetermined video access is what brings up the permissions screen at the start.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                       capture::AuthorizationStatus::notDetermined);
        const auto camera = std::make_shared<MainViewController>();
        const auto window = testing_support::startCamera(camera);
        // Gives the presentation and the reported location status time to arrive.
        dispatch::Clock::advance(0.1);
        // The cast gives null if another controller, or none, is presented, and the assertion
        // below then stops the test.
        const auto permissions = std::dynamic_pointer_cast<PermissionsVC>(camera->presentedViewController());
        ASSERT_NE(permissions, nullptr);
        ASSERT_NE(permissions->locationPermissionButton(), nullptr);
        // An answered row takes no more taps.
        EXPECT_FALSE(permissions->locationPermissionButton()->isUserInteractionEnabled());
        location::SimulatedLocationSource::shared().reset();
    }
}

}  // namespace
}  // namespace gps_metadata_tests
