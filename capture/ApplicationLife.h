#pragma once
// The application-life part's own state. The controller owns one; only that part reaches it.
// Main queue.

class ApplicationLife {
public:
    ApplicationLife();
    ~ApplicationLife();
    ApplicationLife(const ApplicationLife&) = delete;
    ApplicationLife& operator=(const ApplicationLife&) = delete;

    // The screen brightness when the application became active, put back when it resigns.
    double screenBrightnessInitial = 0.5;
    // The quick-guide prompt is due once the permissions screen has gone.
    bool onboardingPromptWaitsForPermissionsScreen = false;
};
