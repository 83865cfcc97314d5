/*
 * Keeps one process-wide list of feedback and sound events and turns each into a short line of
 * text. Recording and reading take the same mutex, and readers get copies, so a result stays
 * unchanged while other threads record on. The list grows until it is cleared.
 */
#include "platform/ui/FeedbackLog.h"

#include "platform/dispatch/NoDestructor.h"

#include <cstdio>

namespace ui {

namespace feedback_log {

const char* impactStyleName(int raw) {
    switch (raw) {
        case 0: return "light";
        case 1: return "medium";
        case 2: return "heavy";
        case 3: return "soft";
        case 4: return "rigid";
        default: return "unknown";
    }
}

const char* notificationTypeName(int raw) {
    switch (raw) {
        case 0: return "success";
        case 1: return "warning";
        case 2: return "error";
        default: return "unknown";
    }
}

}  // namespace feedback_log

std::string FeedbackEvent::description() const {
    switch (kind) {
        case Kind::prepare:
            return "prepare " + generator;
        case Kind::impact: {
            std::string text = std::string("impact ") + feedback_log::impactStyleName(value);
            // Value 2 at intensity 0.5 reads "impact heavy 0.50"; at exactly 1 the number is left
            // out.
            if (intensity != 1.0) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, " %.2f", intensity);
                text += buffer;
            }
            return text;
        }
        case Kind::selection:
            return "selection";
        case Kind::notification:
            return std::string("notification ") + feedback_log::notificationTypeName(value);
        case Kind::sound:
            // A sound without a name is shown by its number: value 7 reads "sound 7".
            return "sound " + (soundName.empty() ? std::to_string(value) : soundName);
    }
    // Reached only when the kind holds a value outside the enumerators above.
    return {};
}

FeedbackLog& FeedbackLog::shared() {
    // Never destroyed: a queue still running at exit may play a sound.
    static dispatch::NoDestructor<FeedbackLog> log;
    return log.get();
}

void FeedbackLog::record(FeedbackEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<FeedbackEvent> FeedbackLog::events() const {
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released.
    return events_;
}

std::vector<std::string> FeedbackLog::descriptions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(events_.size());
    // Building the text takes no lock of its own, so it can run while this one is held.
    for (const FeedbackEvent& event : events_) out.push_back(event.description());
    return out;
}

std::size_t FeedbackLog::count() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

void FeedbackLog::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace ui
