/*
 * Stores voice shortcuts as one file and serves them from there, with no list kept in memory. Each
 * operation takes the mutex and reads the file through load(); a change edits that list and writes
 * all of it back through store(), so two changes cannot overwrite each other. The two get methods
 * do this on a global queue and answer through a completion, while the others work on the caller's
 * thread. The fetch failure is shared state that only those two get methods consult.
 */
#include "platform/intents/VoiceShortcutCenter.h"

#include "platform/defaults/SuiteFile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace intents {

namespace voice_shortcut_center {

constexpr const char* kFileName = "voice-shortcuts.json";

std::filesystem::path storePath() { return device::DeviceStorage::dataFolder() / kFileName; }

// The userActivity key is written only when there is an activity, so decodeShortcut() can tell a
// shortcut without one from one whose fields are empty.
foundation::Value encodeShortcut(const VoiceShortcut& shortcut) {
    foundation::ValueDictionary entry;
    entry.set("identifier", shortcut.identifier.string());
    entry.set("phrase", shortcut.invocationPhrase);
    if (const auto& activity = shortcut.shortcut.userActivity) {
        foundation::ValueDictionary userActivity;
        userActivity.set("activityType", activity->activityType);
        userActivity.set("title", activity->title);
        userActivity.set("persistentIdentifier", activity->persistentIdentifier);
        userActivity.set("suggestedInvocationPhrase", activity->suggestedInvocationPhrase);
        userActivity.set("eligibleForSearch", activity->isEligibleForSearch);
        userActivity.set("eligibleForPrediction", activity->isEligibleForPrediction);
        entry.set("userActivity", std::move(userActivity));
    }
    return entry;
}

// An entry needs a well-formed identifier and a phrase, or it yields nothing and load() passes
// over it. Fields of the activity are optional: a missing text reads as empty and a missing flag
// as false.
std::optional<VoiceShortcut> decodeShortcut(const foundation::Value& value) {
    const auto identifier = value["identifier"].stringValue();
    const auto uuid = identifier ? foundation::UUID::parse(*identifier) : std::nullopt;
    const auto phrase = value["phrase"].stringValue();
    if (!uuid || !phrase) return std::nullopt;
    VoiceShortcut shortcut{*uuid, *phrase, {}};
    const auto& activity = value["userActivity"];
    if (activity.ifDictionary()) {
        ui::UserActivity userActivity;
        userActivity.activityType = activity["activityType"].stringValue().value_or("");
        userActivity.title = activity["title"].stringValue().value_or("");
        userActivity.persistentIdentifier = activity["persistentIdentifier"].stringValue().value_or("");
        userActivity.suggestedInvocationPhrase = activity["suggestedInvocationPhrase"].stringValue().value_or("");
        userActivity.isEligibleForSearch = activity["eligibleForSearch"].boolValue().value_or(false);
        userActivity.isEligibleForPrediction = activity["eligibleForPrediction"].boolValue().value_or(false);
        shortcut.shortcut.userActivity = std::move(userActivity);
    }
    return shortcut;
}

// An empty text counts as blank too, since all_of holds for an empty range. A tab between two
// spaces is blank; " a" is not.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace voice_shortcut_center

VoiceShortcutCenter& VoiceShortcutCenter::shared() {
    // Never destroyed: a fetch may still run on a global queue while the process exits.
    static dispatch::NoDestructor<VoiceShortcutCenter> center;
    return center.get();
}

// Callers hold mutex_, as this method does not lock. A file that does not exist yet gives an empty
// list, which is how a new device starts; a failure carries the reason that the public methods
// pass on.
foundation::Result<std::vector<VoiceShortcut>> VoiceShortcutCenter::load() const {
    const auto path = voice_shortcut_center::storePath();
    std::error_code exists;
    if (!std::filesystem::exists(path, exists)) return std::vector<VoiceShortcut>{};
    const auto text = foundation::FileSystem::readText(path);
    // An unreadable store is an error, never an empty list: the user's shortcuts are not dropped
    // because a read went wrong.
    if (!text) return foundation::fail("the voice shortcuts cannot be read: no access to " + path.string());
    const auto values = defaults::SuiteFile::decode(*text);
    if (!values) {
        return foundation::fail("the voice shortcuts cannot be read: " + values.error());
    }
    std::vector<VoiceShortcut> shortcuts;
    const auto* entry = values->find("shortcuts");
    if (const auto* list = entry ? entry->ifArray() : nullptr) {
        for (const auto& each : *list)
            if (auto shortcut = voice_shortcut_center::decodeShortcut(each)) shortcuts.push_back(std::move(*shortcut));
    }
    return shortcuts;
}

// Writes the complete list in place of the old file, so callers must pass every shortcut that is
// to survive. They hold mutex_ from their load() up to this call.
foundation::Result<void> VoiceShortcutCenter::store(const std::vector<VoiceShortcut>& shortcuts) const {
    foundation::ValueArray list;
    for (const auto& shortcut : shortcuts) list.push_back(voice_shortcut_center::encodeShortcut(shortcut));
    foundation::ValueDictionary values;
    values.set("shortcuts", std::move(list));
    // An error here needs no handling of its own: if the folder is missing, the write below fails
    // and reports it.
    std::error_code ignored;
    std::filesystem::create_directories(voice_shortcut_center::storePath().parent_path(), ignored);
    const auto written = foundation::FileSystem::writeAtomically(voice_shortcut_center::storePath(),
        defaults::SuiteFile::encode(values));
    if (written) return {};
    return foundation::fail("the voice shortcuts cannot be saved: " + written.error());
}

void VoiceShortcutCenter::getAllVoiceShortcuts(ListCompletion completion) {
    // Capturing this without ownership is sound because the shared center is never destroyed.
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([this, completion = std::move(completion)] {
        std::string error;
        std::optional<std::vector<VoiceShortcut>> shortcuts;
        {
            std::lock_guard lock(mutex_);
            // Checked when the block runs, not when the fetch is asked for, so a failure set in
            // between still applies.
            if (fetchFailure_.empty()) {
                if (auto loaded = load()) {
                    shortcuts = std::move(loaded).value();
                } else {
                    error = loaded.error();
                }
            } else {
                error = fetchFailure_;
            }
        }
        // Called after the lock's scope ends, so a completion may call add(), remove() or allNow()
        // without deadlocking on the mutex.
        if (completion) completion(std::move(shortcuts), error);
    });
}

void VoiceShortcutCenter::getVoiceShortcut(const foundation::UUID& identifier, OneCompletion completion) {
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([this, identifier, completion = std::move(completion)] {
        std::string error;
        std::optional<VoiceShortcut> found;
        {
            std::lock_guard lock(mutex_);
            if (!fetchFailure_.empty()) {
                error = fetchFailure_;
            } else if (const auto shortcuts = load()) {
                // With no match, found and error both stay empty, which tells the caller of an
                // unknown identifier rather than of a failed read.
                for (const auto& shortcut : *shortcuts)
                    if (shortcut.identifier == identifier) found = shortcut;
            } else {
                error = shortcuts.error();
            }
        }
        if (completion) completion(std::move(found), error);
    });
}

// Answers the new shortcut only once it has been written. It goes to the end of the list, which
// keeps the order oldest first.
foundation::Result<VoiceShortcut> VoiceShortcutCenter::add(const Shortcut& shortcut, const std::string& phrase) {
    if (voice_shortcut_center::blank(phrase)) return foundation::fail("a voice shortcut needs a phrase");
    std::lock_guard lock(mutex_);
    auto shortcuts = load();
    // Stopping here keeps a store that could not be read from being replaced by a list holding
    // just the new shortcut.
    if (!shortcuts) return shortcuts.failure();
    VoiceShortcut added{foundation::UUID::random(), phrase, shortcut};
    shortcuts->push_back(added);
    if (auto stored = store(*shortcuts); !stored) return stored.failure();
    return added;
}

foundation::Result<VoiceShortcut> VoiceShortcutCenter::update(const foundation::UUID& identifier,
                                                              const std::string& phrase) {
    if (voice_shortcut_center::blank(phrase)) return foundation::fail("a voice shortcut needs a phrase");
    std::lock_guard lock(mutex_);
    auto shortcuts = load();
    if (!shortcuts) return shortcuts.failure();
    const auto found = std::find_if(shortcuts->begin(), shortcuts->end(),
                                    [&](const VoiceShortcut& each) { return each.identifier == identifier; });
    if (found == shortcuts->end()) return foundation::fail("no voice shortcut " + identifier.string());
    // Only the phrase changes; the identifier, the shortcut it runs and its place in the list
    // stay.
    found->invocationPhrase = phrase;
    const auto updated = *found;
    if (auto stored = store(*shortcuts); !stored) return stored.failure();
    return updated;
}

// The failure code separates a shortcut that was not there from a store that could not be read or
// written, because the edit sheet reports the first as a deletion.
foundation::Result<void, VoiceShortcutCenter::RemoveFailure> VoiceShortcutCenter::remove(
    const foundation::UUID& identifier) {
    std::lock_guard lock(mutex_);
    auto shortcuts = load();
    if (!shortcuts) return foundation::fail(RemoveFailure::store, shortcuts.error());
    // The size shows whether anything was erased: 3 before and 3 after means an unknown
    // identifier, and the file is left untouched; 2 after means that the shorter list is written.
    const auto before = shortcuts->size();
    std::erase_if(*shortcuts, [&](const VoiceShortcut& each) { return each.identifier == identifier; });
    if (shortcuts->size() == before) {
        return foundation::fail(RemoveFailure::unknownShortcut, "no voice shortcut " + identifier.string());
    }
    if (auto stored = store(*shortcuts); !stored) return foundation::fail(RemoveFailure::store, stored.error());
    return {};
}

// A store that cannot be read looks like an empty one here; getAllVoiceShortcuts() is the call
// that tells them apart.
std::vector<VoiceShortcut> VoiceShortcutCenter::allNow() {
    std::lock_guard lock(mutex_);
    return load().valueOr(std::vector<VoiceShortcut>{});
}

void VoiceShortcutCenter::setFetchFailure(std::string error) {
    std::lock_guard lock(mutex_);
    fetchFailure_ = std::move(error);
}

// Removing the file is enough to forget the shortcuts, since the next load() finds none and
// answers an empty list.
void VoiceShortcutCenter::reset() {
    std::lock_guard lock(mutex_);
    fetchFailure_.clear();
    std::error_code ignored;
    std::filesystem::remove(voice_shortcut_center::storePath(), ignored);
}

}  // namespace intents
