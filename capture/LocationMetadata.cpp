/*
 * Places the defaulted constructor and destructor outside the class definition.
 */
#include "capture/LocationMetadata.h"

#include "platform/location/LocationManagerDelegate.h"

LocationMetadata::LocationMetadata() = default;
LocationMetadata::~LocationMetadata() = default;
