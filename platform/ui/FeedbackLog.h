// The record of every haptic and system sound the process has played. There is no vibration motor
// or speaker here: each feedback generator call and each sound lands in this one process-wide
// log, in order, so that tests (and the device host's trace) can read what a person would have
// felt or heard. Safe to use from any thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace ui {

struct FeedbackEvent {
    enum class Kind { prepare, impact, selection, notification, sound };

    Kind kind = Kind::impact;
    // prepare: the generator that was prepared ("impact", "selection" or "notification").
    std::string generator;
    // impact: the style's raw value; notification: the type's raw value; sound: the sound ID.
    int value = 0;
    // impact: the intensity, 0...1 (1 for a plain impact).
    double intensity = 1.0;
    // sound: the file name of a sound made from a file, empty for a built-in sound.
    std::string soundName;

    // A short readable form: "impact light", "impact soft 0.50", "prepare impact", "selection",
    // "notification warning", "sound 1108", "sound FocusTap.aif".
    std::string description() const;
    friend bool operator==(const FeedbackEvent&, const FeedbackEvent&) = default;
};

class FeedbackLog {
public:
    static FeedbackLog& shared();

    void record(FeedbackEvent event);
    std::vector<FeedbackEvent> events() const;
    // The descriptions of the events, in order.
    std::vector<std::string> descriptions() const;
    std::size_t count() const;
    void clear();

    FeedbackLog() = default;
    FeedbackLog(const FeedbackLog&) = delete;
    FeedbackLog& operator=(const FeedbackLog&) = delete;

private:
    mutable std::mutex mutex_;
    std::vector<FeedbackEvent> events_;
};

}  // namespace ui
