#pragma once
// Whether a discovery found a camera of a type: the pages that offer one action per lens ask it.

#include "platform/capture/DiscoverySession.h"

// True when any device of the session has exactly that device type (the raw values compared as
// whole strings); false otherwise, and for a session without devices.
bool containsDevice(const capture::DiscoverySession& session, const capture::DeviceType& type);
