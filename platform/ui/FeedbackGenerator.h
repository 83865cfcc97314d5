// The base of the haptic feedback generators. Each call of a generator is recorded in the
// FeedbackLog; prepare() readies the (simulated) motor so that the next feedback starts at once.
#pragma once

#include <string>

namespace ui {

class FeedbackGenerator {
public:
    virtual ~FeedbackGenerator() = default;

    void prepare();

    // "impact", "selection" or "notification".
    virtual std::string kindName() const = 0;

protected:
    FeedbackGenerator() = default;
};

}  // namespace ui
