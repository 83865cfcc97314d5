// Formats numbers as decimal text by locale (grouping, decimal separator and digits of the locale).
//
// A new formatter has the decimal style's defaults: at least 0 and at most 3 fraction digits,
// grouping on, half-even rounding, and the current locale. An instance is safe to share between
// threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Locale.h"

namespace foundation {

class NumberFormatter {
public:
    enum class RoundingMode { HalfEven, HalfUp, HalfDown, Up, Down, Ceiling, Floor };

    NumberFormatter();
    explicit NumberFormatter(Locale locale);
    NumberFormatter(const NumberFormatter& other);
    NumberFormatter& operator=(const NumberFormatter& other);
    ~NumberFormatter();

    Locale locale() const;
    void setLocale(Locale locale);

    int minimumFractionDigits() const;
    int maximumFractionDigits() const;
    // Negative counts read as 0. Raising the minimum above the maximum raises the maximum with
    // it, and lowering the maximum below the minimum lowers the minimum.
    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);

    bool usesGroupingSeparator() const;
    void setUsesGroupingSeparator(bool uses);

    RoundingMode roundingMode() const;
    void setRoundingMode(RoundingMode mode);

    // NaN reads "NaN" and the infinities "∞" and "-∞", with the locale's signs.
    std::string string(double value) const;
    std::string string(std::int64_t value) const;
    std::string string(int value) const { return string(static_cast<std::int64_t>(value)); }

    std::string decimalSeparator() const;
    std::string groupingSeparator() const;

private:
    struct Settings {
        Locale locale;
        int minimumFractionDigits = 0;
        int maximumFractionDigits = 3;
        bool usesGroupingSeparator = true;
        RoundingMode roundingMode = RoundingMode::HalfEven;
    };
    struct Engine;

    // Returns the ICU formatter for the current settings, made afresh after any change.
    // Called with mutex_ held.
    Engine& engine() const;
    Settings settings() const;
    void changed();

    mutable std::mutex mutex_;
    Settings settings_;
    mutable std::shared_ptr<Engine> engine_;
};

}  // namespace foundation
