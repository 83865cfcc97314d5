/*
 * Checks the text that NumberFormatter produces for a locale, a range of fraction digits, a
 * grouping switch and a rounding mode. A table drives most combinations through one formatter per
 * row, and the other tests cover defaults, special values and the way settings affect each other.
 * The minimum and maximum digit counts are linked, since setting one may move the other. The last
 * test changes the process-wide current locale and clears it again when done.
 */
#include "platform/foundation/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace number_formatter_tests {

using foundation::Locale;
using foundation::NumberFormatter;

namespace {

// The narrow no-break space that French uses between digit groups.
const std::string kNarrowNoBreakSpace = "\u202F";

// One row of the table: the settings to apply, then a value and the exact text expected for it.
struct FormatCase {
    const char* locale;
    int minimumFractionDigits;
    int maximumFractionDigits;
    bool grouping;
    double value;
    std::string expected;
};

TEST(NumberFormatterTest, DecimalStyleAcrossLocales) {
    // Ties go to the even digit, judged on the decimal digits: 0.125 gives 0.12, while 0.135 gives
    // 0.14. The double nearest to 0.35 lies slightly below it, so rounding the binary value would
    // give 0.3 where 0.4 is expected. Rounding can also carry into a new group, as 999.9999
    // becomes 1,000.
    const FormatCase cases[] = {
        // The decimal style's defaults: 0 to 3 fraction digits, grouping on.
        {"en_US", 0, 3, true, 1234567.891, "1,234,567.891"},
        {"de_DE", 0, 3, true, 1234567.891, "1.234.567,891"},
        {"fr_FR", 0, 3, true, 1234567.891, "1" + kNarrowNoBreakSpace + "234" + kNarrowNoBreakSpace + "567,891"},
        {"en_US", 0, 3, true, 0.5, "0.5"},
        {"de_DE", 0, 3, true, 0.5, "0,5"},
        {"fr_FR", 0, 3, true, 2.5, "2,5"},
        {"en_US", 0, 3, true, 2, "2"},
        {"en_US", 0, 3, true, 1.23456, "1.235"},
        {"de_DE", 0, 3, true, -1234.5, "-1.234,5"},
        {"en_US", 0, 3, true, 1600, "1,600"},
        {"en_US", 0, 3, true, 999.9999, "1,000"},
        // Fixed fraction digits.
        {"en_US", 1, 1, true, 2, "2.0"},
        {"de_DE", 1, 1, true, 0.3333, "0,3"},
        {"en_US", 2, 2, true, 1.5, "1.50"},
        {"en_US", 1, 3, true, 4, "4.0"},
        {"en_US", 1, 3, true, 4.25, "4.25"},
        // Half-even rounding on the decimal value as written.
        {"en_US", 0, 2, true, 0.125, "0.12"},
        {"en_US", 0, 2, true, 0.135, "0.14"},
        {"en_US", 0, 1, true, 0.25, "0.2"},
        {"en_US", 0, 1, true, 0.35, "0.4"},
        {"en_US", 1, 1, true, 0.95, "1.0"},
        {"en_US", 0, 0, true, 2.5, "2"},
        {"en_US", 0, 0, true, 3.5, "4"},
        // Grouping off.
        {"en_US", 0, 3, false, 4032, "4032"},
        {"de_DE", 0, 3, false, 1234567.5, "1234567,5"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
        NumberFormatter formatter{Locale(c.locale)};
        // The two setters adjust each other, so order matters in general. Minimum first works for
        // each row because no minimum exceeds the default maximum of 3 and no maximum is below its
        // minimum.
        formatter.setMinimumFractionDigits(c.minimumFractionDigits);
        formatter.setMaximumFractionDigits(c.maximumFractionDigits);
        formatter.setUsesGroupingSeparator(c.grouping);
        EXPECT_EQ(formatter.string(c.value), c.expected);
    }
}

TEST(NumberFormatterTest, DefaultsSeparatorsAndIntegers) {
    NumberFormatter english{Locale("en_US")};
    EXPECT_EQ(english.minimumFractionDigits(), 0);
    EXPECT_EQ(english.maximumFractionDigits(), 3);
    EXPECT_TRUE(english.usesGroupingSeparator());
    EXPECT_EQ(english.roundingMode(), NumberFormatter::RoundingMode::HalfEven);
    EXPECT_EQ(english.decimalSeparator(), ".");
    EXPECT_EQ(english.groupingSeparator(), ",");
    EXPECT_EQ(english.string(std::int64_t{4032}), "4,032");
    // The magnitude of this value does not fit a signed 64-bit integer, so code that negated it
    // before formatting would overflow.
    EXPECT_EQ(english.string(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(english.string(std::nan("")), "NaN");
    EXPECT_EQ(english.string(std::numeric_limits<double>::infinity()), "∞");

    NumberFormatter french{Locale("fr_FR")};
    EXPECT_EQ(french.decimalSeparator(), ",");
    // A string comparison, because this separator takes three bytes in UTF-8 and would not fit a
    // char.
    EXPECT_EQ(french.groupingSeparator(), kNarrowNoBreakSpace);

    // Changing the locale of an existing formatter takes effect.
    english.setLocale(Locale("de-DE"));
    // The locale identifier is written with a hyphen here and with an underscore elsewhere; both
    // forms select the German separators.
    EXPECT_EQ(english.string(1234.5), "1.234,5");
}

TEST(NumberFormatterTest, FractionDigitLimitsStayConsistent) {
    NumberFormatter formatter{Locale("en_US")};
    formatter.setMinimumFractionDigits(5);  // above the maximum of 3: raises it
    EXPECT_EQ(formatter.maximumFractionDigits(), 5);
    EXPECT_EQ(formatter.string(1.5), "1.50000");
    formatter.setMaximumFractionDigits(1);  // below the minimum: lowers it
    EXPECT_EQ(formatter.minimumFractionDigits(), 1);
    // With one digit left 1.25 is a tie, and half-even keeps the even 2.
    EXPECT_EQ(formatter.string(1.25), "1.2");
    // A negative count is raised to 0, not rejected.
    formatter.setMinimumFractionDigits(-4);
    EXPECT_EQ(formatter.minimumFractionDigits(), 0);

    formatter.setMaximumFractionDigits(2);
    formatter.setRoundingMode(NumberFormatter::RoundingMode::HalfUp);
    // The same value gives 0.12 under half-even, so this shows that the new mode is in use.
    EXPECT_EQ(formatter.string(0.125), "0.13");
    formatter.setRoundingMode(NumberFormatter::RoundingMode::Down);
    // Down drops the remaining digits: 0.129 becomes 0.12, where either half mode would give 0.13.
    EXPECT_EQ(formatter.string(0.129), "0.12");

    // A copy keeps the settings and formats on its own.
    const NumberFormatter copy = formatter;
    // Changed after the copy was made; if the two shared state, the copy would now print a comma
    // as well.
    formatter.setLocale(Locale("de_DE"));
    EXPECT_EQ(copy.string(0.129), "0.12");
    EXPECT_EQ(formatter.string(0.129), "0,12");
}

TEST(NumberFormatterTest, UsesTheCurrentLocaleWhenGivenNone) {
    Locale::setCurrent(Locale("de_DE"));
    // A new formatter is made for each check, so it is built after the current locale has changed.
    EXPECT_EQ(NumberFormatter().string(0.5), "0,5");
    Locale::setCurrent(Locale("en_US"));
    EXPECT_EQ(NumberFormatter().string(0.5), "0.5");
    // Clears the choice made above, so later tests do not inherit it. A current locale must still
    // exist, and it must not be the plain POSIX one.
    Locale::setCurrent(std::nullopt);
    EXPECT_FALSE(Locale::current().identifier().empty());
    EXPECT_NE(Locale::current().identifier(), "en_US_POSIX");
}

}  // namespace

}  // namespace number_formatter_tests
