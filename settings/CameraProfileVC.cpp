#include "settings/CameraProfileVC.h"

CameraProfileVC::CameraProfileVC() {}

void CameraProfileVC::setRAWAvailability(bool rawAvailable, bool proRAWAvailable) {
    isRAWAvailable = rawAvailable;
    isProRAWAvailable = proRAWAvailable;
}
