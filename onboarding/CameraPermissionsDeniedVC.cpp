#include "onboarding/CameraPermissionsDeniedVC.h"

#include <utility>

CameraPermissionsDeniedVC::CameraPermissionsDeniedVC(std::string titleText, std::string messageText,
                                                     std::string buttonTitleText)
    : title(std::move(titleText)), message(std::move(messageText)), buttonTitle(std::move(buttonTitleText)) {}
