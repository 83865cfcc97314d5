#pragma once
// Told when the user finishes the first-launch permissions screen.

class PermissionsVCDelegate {
public:
    virtual ~PermissionsVCDelegate() = default;
    // The camera answer given on the screen: 3 granted, 2 refused, 0 not answered.
    virtual void permissionsFinished(int cameraAuthorizationStatus) = 0;
};
