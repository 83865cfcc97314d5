/*
 * The impact, selection and notification operations wrap their generator's own call in a small
 * lambda and pass it to hapticIfEnabled(), which tests the switch for them. The success, warning
 * and error forms go through hapticNotification(), and the forms without a generator argument make
 * a local one and call the overload that takes it.
 */
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SettingsKey.h"

#include "platform/defaults/UserDefaults.h"

namespace app {

bool isHapticFeedbackEnabled() {
    // A value of another type reads as absent, and absent means on.
    return settings_key::hapticFeedback.read(*defaults::UserDefaults::standard());
}

void hapticIfEnabled(ui::FeedbackGenerator& generator, const std::function<void()>& send) {
    if (!isHapticFeedbackEnabled()) return;
    // Calling an empty std::function would throw std::bad_function_call; here it is skipped and
    // the generator is still prepared.
    if (send) send();
    generator.prepare();
}

void hapticImpact(ui::ImpactFeedbackGenerator& generator) {
    // Capturing by reference holds because hapticIfEnabled() runs the lambda before it returns and
    // does not store it.
    hapticIfEnabled(generator, [&generator] { generator.impactOccurred(); });
}

void hapticSelection(ui::SelectionFeedbackGenerator& generator) {
    hapticIfEnabled(generator, [&generator] { generator.selectionChanged(); });
}

void hapticNotification(ui::NotificationFeedbackGenerator& generator,
                        ui::NotificationFeedbackGenerator::FeedbackType type) {
    hapticIfEnabled(generator, [&generator, type] { generator.notificationOccurred(type); });
}

void hapticSuccess(ui::NotificationFeedbackGenerator& generator) {
    hapticNotification(generator, ui::NotificationFeedbackGenerator::FeedbackType::success);
}

void hapticWarning(ui::NotificationFeedbackGenerator& generator) {
    hapticNotification(generator, ui::NotificationFeedbackGenerator::FeedbackType::warning);
}

void hapticError(ui::NotificationFeedbackGenerator& generator) {
    hapticNotification(generator, ui::NotificationFeedbackGenerator::FeedbackType::error);
}

void hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle style) {
    ui::ImpactFeedbackGenerator generator(style);
    hapticImpact(generator);
}

void hapticSelection() {
    ui::SelectionFeedbackGenerator generator;
    hapticSelection(generator);
}

void hapticWarning() {
    ui::NotificationFeedbackGenerator generator;
    hapticWarning(generator);
}

}  // namespace app
