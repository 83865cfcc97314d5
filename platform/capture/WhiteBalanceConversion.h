#pragma once
// Conversions between white-balance gains and the colour temperature and tint of the light they
// correct, and grey-world gains.
//
// The sensor's three channels respond like the eye's cone responses (LMS, normalised so that
// D65 white is equal in all three), which keeps every light from 1000 K to 15000 K and its tints
// positive in all channels. The gains multiply those channels: gain = middle / channel, scaled so
// the smallest gain is 1. Pictures are linear sRGB; cameraMatrix() takes one through the sensor's
// channels, the gains and back.

#include "platform/capture/WhiteBalanceGains.h"

namespace capture::white_balance {

inline constexpr double kMinTemperature = 1000;
inline constexpr double kMaxTemperature = 15000;

// Linear sRGB colour of light of the temperature and tint, scaled so green is 1 (channels outside
// the sRGB gamut are kept just above 0).
void lightColour(double temperature, double tint, double rgb[3]);
// The 3 × 3 matrix (rows) that white-balances linear sRGB with the gains.
void cameraMatrix(WhiteBalanceGains gains, float matrix[9]);

WhiteBalanceGains gains(WhiteBalanceTemperatureAndTintValues values);
// Temperatures beyond 1000...15000 K are clamped there (the tint is still solved).
WhiteBalanceTemperatureAndTintValues temperatureAndTint(WhiteBalanceGains gains);
// The gains that make light of this mean linear sRGB colour grey, each within 1...maxGain.
WhiteBalanceGains grayWorldGains(double red, double green, double blue, float maxGain);

}  // namespace capture::white_balance
