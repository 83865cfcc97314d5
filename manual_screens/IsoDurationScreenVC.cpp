#include "manual_screens/IsoDurationScreenVC.h"

IsoDurationScreenVC::IsoDurationScreenVC() {}
