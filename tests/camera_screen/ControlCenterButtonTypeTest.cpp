// The camera-screen button kinds are built from stored numbers: every raw value names one kind.
#include "common/ControlCenterButtonType.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace control_center_button_type_tests {
namespace {

using T = ControlCenterButtonType;
namespace cc = control_center_button_type;

TEST(ControlCenterButtonTypeTest, RawValuesAreDistinctAndRoundTrip) {
    std::set<int> raws;
    for (const auto type : cc::allCases) {
        EXPECT_TRUE(raws.insert(cc::rawValue(type)).second) << cc::name(type);
        EXPECT_EQ(cc::fromRaw(cc::rawValue(type)), type) << cc::name(type);
    }
    EXPECT_EQ(raws.size(), 50u);
}

TEST(ControlCenterButtonTypeTest, FromRaw) {
    const std::pair<int, std::optional<T>> cases[] = {
        {800, T::quickSettings},     {801, T::quickSettingsJPEGHI},    {806, T::quickSettingsHEIF},
        {809, T::quickSettingsProRAWplus}, {8000, T::quickSettingsJPEG}, {810, T::quickSettingsLivePhoto},
        {42, T::flashModeButtonAutoOff}, {0, T::none},              {4, std::nullopt},
        {39, std::nullopt},          {814, std::nullopt},             {8001, std::nullopt},
        {-800, std::nullopt},
    };
    for (const auto& [raw, expected] : cases) EXPECT_EQ(cc::fromRaw(raw), expected) << raw;
}

}  // namespace
}  // namespace control_center_button_type_tests
