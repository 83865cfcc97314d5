#include "manual_screens/WhiteBalanceScreenVC.h"

WhiteBalanceScreenVC::WhiteBalanceScreenVC() {}
