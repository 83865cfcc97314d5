// The shape shared by the application's app intents: each opens one URL of the application's own
// scheme, which reaches the application as any other URL does and is routed from there; the
// intents themselves do nothing to the camera. The system brings the application forward first.
#pragma once

#include "platform/intents/AppIntent.h"
#include "platform/intents/BoolParameter.h"

#include <string>

namespace app {

class URLOpeningIntent : public intents::AppIntent {
public:
    // "Open App": no description and no default. perform() does not read it; the application
    // opens either way.
    intents::BoolParameter shouldOpenApp{"Open App"};

    bool openAppWhenRun() const override { return true; }
    Parameters parameters() override { return {{"shouldOpenApp", &shouldOpenApp}}; }
    // On the main queue, asks the application to open url() and completes with the empty result
    // once the open has finished, whether or not it succeeded.
    void perform(Completion completion) override;

    // The URL the intent opens.
    virtual std::string url() const = 0;
};

}  // namespace app
