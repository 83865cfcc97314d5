#pragma once
// The one rule for the insets of the settings sheet's pages, applied as their safe area changes:
// on a tablet a margin of 48 points each side; on a phone in landscape 12 % of the page's width
// each side and the scroll indicator clear of the camera housing; on a phone in portrait none. The
// top inset stays the navigation bar's.

#include "platform/ui/TableViewController.h"

class SettingsPageInsets {
public:
    static void apply(ui::TableViewController& page);
};
