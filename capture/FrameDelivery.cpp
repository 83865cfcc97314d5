/*
 * Defines the defaulted constructor and destructor of the frame state out of line.
 */
#include "capture/FrameDelivery.h"

#include "platform/capture/DepthDataOutput.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"

FrameDelivery::FrameDelivery() = default;
FrameDelivery::~FrameDelivery() = default;
