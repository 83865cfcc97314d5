#include "onboarding/PermissionsVC.h"

PermissionsVC::PermissionsVC() {}
