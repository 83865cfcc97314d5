/*
 * Supplies the defaulted constructor and destructor, defined out of line.
 */
#include "capture/LivePhotoCaptures.h"

LivePhotoCaptures::LivePhotoCaptures() = default;
LivePhotoCaptures::~LivePhotoCaptures() = default;
