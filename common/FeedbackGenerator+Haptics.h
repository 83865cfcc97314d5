// Haptic feedback that respects the user's haptics switch, for the platform's feedback
// generators. Each operation fires the feedback on the caller's generator and then prepares that
// generator, so that the next feedback starts without delay. While the switch is off the generator
// is left alone entirely: no feedback and no prepare.
//
// The switch is the Boolean `settings_key::hapticFeedback` of the standard settings, read afresh
// on every call. Absent, or stored with another type, it counts as on.
#pragma once

#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"

#include <functional>

namespace app {

// Whether haptic feedback is switched on now.
bool isHapticFeedbackEnabled();

// The shared body of the gated operations: when the switch is on, runs `send` (which makes the
// generator play its feedback) and prepares the generator.
void hapticIfEnabled(ui::FeedbackGenerator& generator, const std::function<void()>& send);

// An impact of the generator's style.
void hapticImpact(ui::ImpactFeedbackGenerator& generator);
// A selection tick.
void hapticSelection(ui::SelectionFeedbackGenerator& generator);
// A notification pattern of the given type, and the three typed shorthands.
void hapticNotification(ui::NotificationFeedbackGenerator& generator,
                        ui::NotificationFeedbackGenerator::FeedbackType type);
void hapticSuccess(ui::NotificationFeedbackGenerator& generator);
void hapticWarning(ui::NotificationFeedbackGenerator& generator);
void hapticError(ui::NotificationFeedbackGenerator& generator);

// The same from a generator made for the one feedback, where no generator is kept for the next:
// an impact of the given style, a selection tick, the warning pattern.
void hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle style);
void hapticSelection();
void hapticWarning();

}  // namespace app
