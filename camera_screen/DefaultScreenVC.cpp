/*
 * Constructs the screen with nothing added to its view-controller base.
 */
#include "camera_screen/DefaultScreenVC.h"

DefaultScreenVC::DefaultScreenVC() {}
