#pragma once
// The accuracies a location manager can be asked for, in metres (the two negative values are
// the finest settings), and the "no filter" value of its distance and heading filters.

namespace location::accuracy {

inline constexpr double bestForNavigation = -2;
inline constexpr double best = -1;
inline constexpr double nearestTenMeters = 10;
inline constexpr double hundredMeters = 100;
inline constexpr double kilometer = 1000;
inline constexpr double threeKilometers = 3000;
// Approximate position only, as a user may grant instead of a precise one.
inline constexpr double reduced = 3000;

}  // namespace location::accuracy

namespace location {

// A distance or heading filter of this value (any negative one) lets every update through.
inline constexpr double kFilterNone = -1;

}  // namespace location
