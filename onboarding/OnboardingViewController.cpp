#include "onboarding/OnboardingViewController.h"

OnboardingViewController::OnboardingViewController() {}
