#pragma once
// The marks of the social networks where the application keeps its pages, seen in the settings
// footer: a lowercase f notched into a dark rounded square (Facebook) and a bird cut out of a
// dark disc (Twitter), each over an "Orange" shape that shows through the cut, with the dark
// colour Orange's shade at brightness 0.4; a rounded-square frame with a lens ring and a dot
// (Instagram) and a bulging rounded rectangle with a play triangle cut out of it (YouTube), both
// in "Tint". Every element is filled; holes run against the outline around them.
//
// Each mark lies in a box snapped from the frame ((12, 12, 24, 24) in the footer's 48-point
// buttons, Twitter's (10, 10, 28, 28)); its points are fractions of that box. A routine without a
// current context, with a frame without room or without its colour draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsFacebookIcon(const gfx::Rect& frame);
void drawSettingsInstagramIcon(const gfx::Rect& frame);
void drawSettingsTwitterIcon(const gfx::Rect& frame);
void drawSettingsYoutubeIcon(const gfx::Rect& frame);

// The icon of a settings footer button by its number: 1 Facebook, 2 Instagram, 3 Twitter,
// 4 YouTube, 5 the privacy settings' switches. 0, the number of a button not yet set up, draws
// nothing; any other number draws nothing and is logged once.
void drawSettingsFooterButtonIcon(int buttonNumber, const gfx::Rect& frame);

namespace artwork {

// The four marks in the footer buttons' 48 x 48 frame.
std::vector<IconEntry> socialNetworkIcons();

}  // namespace artwork
