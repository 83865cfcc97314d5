/*
 * Finds the size of a widget from tables of known screens: the idiom picks the table, the screen
 * size picks a row, and the family picks a field of that row. A screen that fits no row still gets
 * one, so callers have no failure to handle. Corner radii depend on the family alone.
 */
#include "platform/widgets/FamilySizes.h"

#include <array>
#include <limits>

namespace widgets {

namespace family_sizes {

// The tables fill these fields by position, so the field order here and the column order there
// must change together.
struct Row {
    double screenWidth, screenHeight;
    gfx::Size small, medium, large, circular, rectangular, inlineSize;
};

constexpr std::array<Row, 9> kPhones{{
    {430, 932, {170, 170}, {364, 170}, {364, 382}, {76, 76}, {172, 76}, {257, 26}},
    {428, 926, {170, 170}, {364, 170}, {364, 382}, {76, 76}, {172, 76}, {257, 26}},
    {414, 896, {169, 169}, {360, 169}, {360, 379}, {76, 76}, {160, 72}, {248, 26}},
    {414, 736, {159, 159}, {348, 157}, {348, 357}, {76, 76}, {170, 76}, {248, 26}},
    {393, 852, {158, 158}, {338, 158}, {338, 354}, {72, 72}, {160, 72}, {234, 26}},
    {390, 844, {158, 158}, {338, 158}, {338, 354}, {72, 72}, {160, 72}, {234, 26}},
    {375, 812, {155, 155}, {329, 155}, {329, 345}, {72, 72}, {157, 72}, {231, 26}},
    {375, 667, {148, 148}, {321, 148}, {321, 324}, {68, 68}, {153, 68}, {225, 26}},
    {320, 568, {141, 141}, {292, 141}, {292, 311}, {68, 68}, {153, 68}, {225, 26}},
}};

constexpr gfx::Size kTabletCircular{72, 72}, kTabletRectangular{160, 72}, kTabletInline{234, 26};

constexpr std::array<Row, 6> kTablets{{
    {1024, 1366, {170, 170}, {379, 170}, {379, 379}, kTabletCircular, kTabletRectangular, kTabletInline},
    {834, 1194, {155, 155}, {342, 155}, {342, 342}, kTabletCircular, kTabletRectangular, kTabletInline},
    {820, 1180, {155, 155}, {342, 155}, {342, 342}, kTabletCircular, kTabletRectangular, kTabletInline},
    {810, 1080, {146, 146}, {320, 146}, {320, 320}, kTabletCircular, kTabletRectangular, kTabletInline},
    {768, 1024, {141, 141}, {305, 141}, {305, 305}, kTabletCircular, kTabletRectangular, kTabletInline},
    {744, 1133, {141, 141}, {305, 141}, {305, 305}, kTabletCircular, kTabletRectangular, kTabletInline},
}};

// Picks the widest row that fits inside the screen, then the tallest among equal widths. A 402 by
// 874 phone takes the 393 by 852 row: the rows from 414 up are too wide, and the others that fit
// are narrower. The result refers into `rows`, which must outlive it.
template <std::size_t N>
const Row& rowFor(const std::array<Row, N>& rows, gfx::Size screen) {
    // Portrait: the shorter side is the width.
    const double w = std::min(screen.width, screen.height);
    const double h = std::max(screen.width, screen.height);
    const Row* best = nullptr;
    for (const Row& r : rows) {
        // Both dimensions have to fit. A 400 by 700 phone skips the 393, 390 and 375 by 812 rows
        // because of their height and takes 375 by 667.
        if (r.screenWidth > w || r.screenHeight > h) continue;
        if (!best || r.screenWidth > best->screenWidth ||
            (r.screenWidth == best->screenWidth && r.screenHeight > best->screenHeight)) {
            best = &r;
        }
    }
    // Also reached when only the height is too small: a 744 by 1000 tablet fits no row and gets
    // the narrowest, 744 by 1133.
    if (!best) {
        // Smaller than every row: the smallest one.
        best = &rows.back();
        for (const Row& r : rows) {
            if (r.screenWidth < best->screenWidth) best = &r;
        }
    }
    return *best;
}

}  // namespace family_sizes

gfx::Size widgetDisplaySize(WidgetFamily family, device::Idiom idiom, gfx::Size screenSize) {
    // Every idiom other than pad uses the phone table.
    const family_sizes::Row& r = idiom == device::Idiom::pad ? family_sizes::rowFor(family_sizes::kTablets, screenSize)
                                                             : family_sizes::rowFor(family_sizes::kPhones, screenSize);
    switch (family) {
        case WidgetFamily::systemSmall: return r.small;
        case WidgetFamily::systemMedium: return r.medium;
        case WidgetFamily::systemLarge: return r.large;
        case WidgetFamily::accessoryCircular: return r.circular;
        case WidgetFamily::accessoryRectangular: return r.rectangular;
        case WidgetFamily::accessoryInline: return r.inlineSize;
    }
    // The switch covers every enumerator, so only a value cast from some other number gets here.
    return r.small;
}

gfx::Size widgetDisplaySize(WidgetFamily family, const device::DeviceProfile& profile) {
    return widgetDisplaySize(family, profile.idiom, profile.screenSize);
}

double widgetCornerRadius(WidgetFamily family) {
    switch (family) {
        case WidgetFamily::systemSmall:
        case WidgetFamily::systemMedium:
        case WidgetFamily::systemLarge: return 21.67;
        // Infinity stands for a circle, as in Environment::containerCornerRadius, so arithmetic on
        // the result must allow for a value that isn't finite.
        case WidgetFamily::accessoryCircular: return std::numeric_limits<double>::infinity();
        case WidgetFamily::accessoryRectangular: return 10;
        case WidgetFamily::accessoryInline: return 0;
    }
    return 0;
}

}  // namespace widgets
