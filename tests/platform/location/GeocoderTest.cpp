/*
 * Checks the geocoder's two kinds of lookup: direct queries that return at once (nearest town to a
 * position, towns inside a box) and a request that answers through a callback. The direct tests
 * compare results with fixed positions and with the gazetteer file itself. The callback test has
 * to move the virtual clock, because an answer is queued for the main queue and arrives only when
 * that queue turns.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/location/Geocoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace geocoder_tests {

using location::Coordinate2D;
using location::ErrorCode;
using location::Geocoder;
using location::Location;
using location::Placemark;

namespace {

// Turns an absent value into visible text, so a missing region differs from an empty one and a
// failed comparison prints something readable.
std::string describe(const std::optional<std::string>& text) { return text ? *text : "<none>"; }

TEST(GeocoderTest, NamesTheNearestTownWithItsRegion) {
    struct Case {
        const char* where;
        Coordinate2D position;
        const char* locality;
        std::optional<std::string> area;
        const char* country;
    };
    // The Fiji case asks at longitude -179.9 for a town near +179.3. Subtracting the longitudes
    // gives about 359 degrees, so the town is found only if the distance is measured around the
    // globe.
    const Case cases[] = {
        {"a street in Cupertino", {37.3318, -122.0312}, "Cupertino", "CA", "United States"},
        {"between Palo Alto and Cupertino, nearer Palo Alto", {37.42, -122.12}, "Palo Alto", "CA", "United States"},
        {"the placeholder position in the Santa Cruz mountains", {37.2, -122.0}, "Cupertino", "CA", "United States"},
        {"Greenwich observatory", {51.4769, -0.0005}, "Greenwich", "England", "United Kingdom"},
        {"Shibuya", {35.6580, 139.7016}, "Tokyo", "Tokyo", "Japan"},
        {"Sydney Opera House", {-33.8568, 151.2153}, "Sydney", "NSW", "Australia"},
        {"Longyearbyen airport", {78.2461, 15.4656}, "Longyearbyen", "Svalbard", "Norway"},
        {"a town without region", {1.29, 103.85}, "Singapore", std::nullopt, "Singapore"},
        {"across the date line from the town", {-16.8, -179.9}, "Savusavu", "Northern", "Fiji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::optional<Placemark> place = Geocoder::nearestPlace(c.position);
        // A fatal check, because the lines below dereference the result; it ends the whole test,
        // not just this case.
        ASSERT_TRUE(place);
        EXPECT_EQ(describe(place->locality), c.locality);
        EXPECT_EQ(describe(place->administrativeArea), describe(c.area));
        EXPECT_EQ(describe(place->country), c.country);
        ASSERT_TRUE(place->location);
        EXPECT_LE(place->location->distanceFrom(Location(c.position.latitude, c.position.longitude)),
                  Geocoder::kMaximumDistance);
    }
}

TEST(GeocoderTest, FindsNothingFarFromEveryTownOrForAnInvalidPosition) {
    // NaN needs its own entry: comparisons such as "greater than 90" are false for it, so a range
    // check written that way would let it through.
    const Coordinate2D nowhere[] = {
        {0, -140},        // the middle of the Pacific
        {-30, -20},       // the South Atlantic
        {-82, 30},        // the Antarctic plateau
        {90, 0},          // the North Pole
        {91, 0},          // not a latitude
        {10, 181},        // not a longitude
        {std::nan(""), 0},
    };
    for (const Coordinate2D& position : nowhere) {
        SCOPED_TRACE(std::to_string(position.latitude) + ", " + std::to_string(position.longitude));
        EXPECT_FALSE(Geocoder::nearestPlace(position));
    }
}

// Every data line of the shipped gazetteer must be read: a line with a wrong number of fields or
// a misspelt number would silently drop its town.
TEST(GeocoderTest, EveryTownOfTheGazetteerIsFoundAtItsOwnPosition) {
    std::ifstream file(Geocoder::defaultGazetteerPath());
    ASSERT_TRUE(file) << Geocoder::defaultGazetteerPath();
    std::string line;
    int number = 0;
    int towns = 0;
    while (std::getline(file, line)) {
        // Counts comment and blank lines too, so the traced number matches the line in the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        SCOPED_TRACE("line " + std::to_string(number) + ": " + line);
        std::istringstream fields(line);
        std::string locality, area, country, latitude, longitude;
        // An empty field between two tabs is still read as a field, so a town without a region
        // keeps its country and coordinates in the right columns.
        std::getline(fields, locality, '\t');
        std::getline(fields, area, '\t');
        std::getline(fields, country, '\t');
        std::getline(fields, latitude, '\t');
        std::getline(fields, longitude, '\t');
        // std::stod throws on text that does not start with a number, which fails the test here.
        const auto place = Geocoder::nearestPlace({std::stod(latitude), std::stod(longitude)});
        ASSERT_TRUE(place);
        ASSERT_TRUE(place->location);
        EXPECT_LT(place->location->distanceFrom(Location(std::stod(latitude), std::stod(longitude))), 1.0);
        EXPECT_EQ(describe(place->locality), locality);
        ++towns;
    }
    // Without this an empty or almost empty file would pass, as the loop would have nothing to
    // check.
    EXPECT_GT(towns, 1000);
}

struct Answer {
    foundation::Result<std::vector<Placemark>, ErrorCode> placemarks;
    bool onMain = false;
};

TEST(GeocoderTest, AnswersOnceOnTheMainQueueOnALaterTurnEvenWhenTheGeocoderIsGone) {
    std::vector<Answer> answers;
    auto record = [&answers](const foundation::Result<std::vector<Placemark>, ErrorCode>& placemarks) {
        // The queue is sampled inside the callback; after the clock has advanced it could no
        // longer be told where the answer ran.
        answers.push_back({placemarks, dispatch::RunLoop::main().isCurrent()});
    };
    {
        // The geocoder dies at the end of this block and the temporary below at the end of its
        // statement, both before any answer is delivered.
        Geocoder geocoder;
        geocoder.reverseGeocodeLocation(Location(48.2082, 16.3738), record);
    }
    Geocoder().reverseGeocodeLocation(Location(0, -140), record);
    EXPECT_TRUE(answers.empty());

    dispatch::Clock::advance(0);
    // A further virtual minute gives a repeated answer time to show up; two entries in total then
    // mean one per request.
    dispatch::Clock::advance(60);
    ASSERT_EQ(answers.size(), 2U);

    EXPECT_TRUE(answers[0].onMain);
    ASSERT_TRUE(answers[0].placemarks);
    ASSERT_EQ(answers[0].placemarks->size(), 1U);
    EXPECT_EQ(describe((*answers[0].placemarks)[0].locality), "Vienna");
    EXPECT_EQ(describe((*answers[0].placemarks)[0].administrativeArea), "Vienna");

    EXPECT_TRUE(answers[1].onMain);
    ASSERT_FALSE(answers[1].placemarks);
    EXPECT_EQ(answers[1].placemarks.code(), ErrorCode::geocodeFoundNoResult);
}

}  // namespace

TEST(GeocoderTest, PlacesWithinABoxForMapLabels) {
    auto names = [](const std::vector<Placemark>& places) {
        std::vector<std::string> found;
        for (const auto& place : places) found.push_back(describe(place.locality));
        return found;
    };
    // The corners are given as south-west, then north-east.
    const auto marseille = names(Geocoder::placesWithin({43.28, 5.35}, {43.31, 5.39}));
    EXPECT_EQ(marseille, std::vector<std::string>{"Marseille"});
    EXPECT_TRUE(Geocoder::placesWithin({46.0, 2.0}, {46.001, 2.001}).empty());
    // A box across the 180th meridian, and one that is no place at all.
    const auto across = Geocoder::placesWithin({-90, 170}, {90, -170});
    // A western edge of 170 and an eastern edge of -170 mean the 20 degrees around the 180th
    // meridian, not the 340 degrees between them.
    for (const auto& place : across) EXPECT_GE(std::abs(place.location->coordinate().longitude), 170);
    EXPECT_TRUE(Geocoder::placesWithin({95, 0}, {96, 1}).empty());
}

}  // namespace geocoder_tests
