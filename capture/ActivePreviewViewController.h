#pragma once
// Which screen lies over the camera preview.

enum class ActivePreviewViewController {
    // No screen; the value before any screen is set up.
    none,
    // The exposure-bias screen, created first and shown whenever no other manual screen is chosen.
    defaultVC,
    focusVC,
    // The ISO-and-duration screen, opened by the control centre's exposure button.
    exposureVC,
    whiteBalanceVC,
    // Shown instead of the camera when camera access is denied.
    cameraPermissionsDenied,
};
