#pragma once
// The Live Photo badge of the metadata viewer: the Live Photo mark in the secondary label colour,
// an outer ring of 36 dots (diameter 1.2 on a ring of radius 9.38), a thin ring (radii 6 to 7)
// and a thick ring (radii 2 to 3.5) around an empty centre, all about (26, 10) of the badge's
// 40 x 20 space, filled once as one even-odd path. The picture is fixed: the badge's size is not
// read. Without a current context nothing is drawn.

#include "artwork/IconSheetEntry.h"

#include <vector>

void drawExifAssetLivePhotoBadge();

namespace artwork {

// The badge in its 40 x 20 layer.
std::vector<IconEntry> livePhotoMetadataBadges();

}  // namespace artwork
