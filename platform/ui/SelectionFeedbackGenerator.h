// The light tick of a selection that changes (a picker row, a segment).
#pragma once

#include "platform/ui/FeedbackGenerator.h"

namespace ui {

class SelectionFeedbackGenerator : public FeedbackGenerator {
public:
    SelectionFeedbackGenerator() = default;

    void selectionChanged();

    std::string kindName() const override { return "selection"; }
};

}  // namespace ui
