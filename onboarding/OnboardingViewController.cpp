#include "onboarding/OnboardingViewController.h"

OnboardingViewController::OnboardingViewController() {}

void OnboardingViewController::removeCurrentPage() {}
