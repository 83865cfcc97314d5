#pragma once
// White balance as the gains a device applies to its red, green and blue channels, and as a
// colour temperature (kelvin) and tint of the light being corrected for.
//
// Tint is the distance from the black-body curve, in units of 0.00005 of the CIE 1960 uv plane:
// positive tints are greener light (the correction adds magenta), negative ones more magenta.

namespace capture {

struct WhiteBalanceGains {
    float redGain = 1;
    float greenGain = 1;
    float blueGain = 1;
    friend bool operator==(const WhiteBalanceGains&, const WhiteBalanceGains&) = default;
};

struct WhiteBalanceTemperatureAndTintValues {
    float temperature = 0;
    float tint = 0;
    friend bool operator==(const WhiteBalanceTemperatureAndTintValues&,
                           const WhiteBalanceTemperatureAndTintValues&) = default;
};

}  // namespace capture
