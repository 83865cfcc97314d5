#include "manual_screens/FocusScreenVC.h"

FocusScreenVC::FocusScreenVC() {}
