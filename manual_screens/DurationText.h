#pragma once
// Shutter durations as the manual screens write them: a fraction of a second below 0.95 s
// ("1/60", "1/2.0" with one decimal from 0.1 s up, "1/8k" from a thousandth down), else the
// seconds with one decimal ("2.0"). A duration that is not a positive finite number gives an
// empty text.

#include <string>

class DurationText {
public:
    // `thousands` is the suffix after a thousands denominator ("k" or "K"); `decimalSeparator`
    // replaces the point of a fraction's denominator and of the whole seconds.
    static std::string format(double seconds, const std::string& thousands, const std::string& decimalSeparator = ".");
    // The current locale's decimal separator.
    static std::string localeSeparator();
};
