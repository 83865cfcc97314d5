#include "onboarding/PermissionsVC.h"

PermissionsVC::PermissionsVC() {}

void PermissionsVC::tearDown() {}
