/*
 * Defaults construction and destruction; destroying the object drops its shared references.
 */
#include "capture/VolumeCapture.h"

VolumeCapture::VolumeCapture() = default;
VolumeCapture::~VolumeCapture() = default;
