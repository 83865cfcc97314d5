/*
 * Gives the layout constraint holder its defaulted constructor and destructor.
 */
#include "capture/CameraScreenLayout.h"

CameraScreenLayout::CameraScreenLayout() = default;
CameraScreenLayout::~CameraScreenLayout() = default;
