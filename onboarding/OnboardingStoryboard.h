#pragma once
// The "Onboarding" interface resource: one quick-guide page per screen, named "Page", the screen
// number in two digits (a number above 9 in full) and "ViewController" ("Page01ViewController"
// for the focus screen). Each page is built here with its texts, its captions and its pictures'
// views; an identifier that names no page gives none and is logged.

#include <memory>
#include <string>
#include <string_view>

class OnboardingPageContentVC;

class OnboardingStoryboard {
public:
    static std::string pageIdentifier(long long screenNumber);
    static std::shared_ptr<OnboardingPageContentVC> instantiateViewController(std::string_view identifier);
};
