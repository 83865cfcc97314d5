#pragma once
// The outcome of the camera controller's start-up checks.

enum class SessionSetupResult {
    // Camera access not yet asked for: the permissions screen runs first.
    firstLaunch,
    // Authorised and, so far, configured. The value a new controller starts with.
    success,
    // Camera access restricted or denied.
    notAuthorized,
    // The session could not be configured.
    configurationFailed,
};
