// The display sizes of the widget families by device.
#include "platform/widgets/FamilySizes.h"

#include <gtest/gtest.h>

namespace family_sizes_tests {

using namespace widgets;

// Checks the size lookup row by row: one device kind, screen and family in, one size out. The same
// 390 × 844 phone appears with three families to show that the family alone changes the result,
// and once turned on its side to show that the order of the screen's sides does not.
TEST(FamilySizesTest, SizesByDevice) {
    struct Case {
        device::Idiom idiom;
        gfx::Size screen;
        WidgetFamily family;
        gfx::Size expected;
    };
    const Case cases[] = {
        {device::Idiom::phone, {390, 844}, WidgetFamily::systemSmall, {158, 158}},
        {device::Idiom::phone, {390, 844}, WidgetFamily::systemMedium, {338, 158}},
        {device::Idiom::phone, {390, 844}, WidgetFamily::accessoryCircular, {72, 72}},
        {device::Idiom::phone, {430, 932}, WidgetFamily::systemMedium, {364, 170}},
        {device::Idiom::phone, {414, 736}, WidgetFamily::systemLarge, {348, 357}},
        {device::Idiom::phone, {375, 667}, WidgetFamily::systemSmall, {148, 148}},
        {device::Idiom::phone, {844, 390}, WidgetFamily::systemSmall, {158, 158}},  // landscape reads as portrait
        {device::Idiom::phone, {400, 870}, WidgetFamily::systemSmall, {158, 158}},  // between rows: the smaller
        {device::Idiom::phone, {300, 500}, WidgetFamily::systemSmall, {141, 141}},  // below every row: the smallest
        {device::Idiom::pad, {1024, 1366}, WidgetFamily::systemMedium, {379, 170}},
        {device::Idiom::pad, {1024, 1366}, WidgetFamily::accessoryRectangular, {160, 72}},
    };
    for (const auto& c : cases) {
        // A failed comparison would show only two sizes, so the trace adds the family and the
        // screen width to tell which row it was.
        SCOPED_TRACE(std::string(widgetFamilyName(c.family)) + " on " + std::to_string(c.screen.width));
        EXPECT_EQ(widgetDisplaySize(c.family, c.idiom, c.screen), c.expected);
    }
}

}  // namespace family_sizes_tests
