#pragma once
// An action the application offers to the system's shortcuts, voice and search features. The
// system makes a fresh instance, fills in its parameters, brings the application forward when
// the intent asks for that, and runs perform().

#include "platform/intents/BoolParameter.h"
#include "platform/intents/IntentResult.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace intents {

class AppIntent {
public:
    using Completion = std::function<void(const IntentResult& result)>;
    // The intent's parameters by key; the pointers live as long as the intent.
    using Parameters = std::vector<std::pair<std::string, BoolParameter*>>;

    virtual ~AppIntent() = default;

    // The title the shortcuts app shows.
    virtual std::string title() const = 0;
    // Whether the system brings the application to the foreground before perform() runs.
    virtual bool openAppWhenRun() const { return false; }
    virtual Parameters parameters() { return {}; }
    // Runs the action; asynchronous: the completion gets the result once the action is done.
    virtual void perform(Completion completion) = 0;

protected:
    AppIntent() = default;
    AppIntent(const AppIntent&) = default;
    AppIntent& operator=(const AppIntent&) = default;
};

}  // namespace intents
