/*
 * Keeps a process-wide table of sounds made from files and logs the sounds played as feedback
 * events. createWithFile() hands out an ID, play() turns it back into a file name for the log, and
 * dispose() drops it. playNamed() adds a cache from path to ID on top, so a repeated name reuses
 * its sound. One mutex guards both maps and the counter; it is not recursive, so no method here
 * calls another that locks while holding it.
 */
#include "platform/ui/SystemSound.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FeedbackLog.h"

#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace ui {

namespace system_sound {

struct Registry {
    std::mutex mutex;
    SystemSoundID next = SystemSound::kFirstCreatedID;
    std::map<SystemSoundID, std::filesystem::path> files;
    std::map<std::filesystem::path, SystemSoundID> byFile;
};

Registry& registry() {
    static dispatch::NoDestructor<Registry> shared;
    return shared.get();
}

bool isRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace system_sound

std::optional<SystemSoundID> SystemSound::createWithFile(const std::filesystem::path& file) {
    if (file.empty() || !system_sound::isRegularFile(file)) return std::nullopt;
    system_sound::Registry& r = system_sound::registry();
    std::lock_guard lock(r.mutex);
    // Each call takes a new ID, even for a file that already has one.
    const SystemSoundID id = r.next++;
    r.files[id] = file;
    return id;
}

void SystemSound::dispose(SystemSoundID id) {
    system_sound::Registry& r = system_sound::registry();
    std::lock_guard lock(r.mutex);
    auto found = r.files.find(id);
    if (found == r.files.end()) return;
    auto cached = r.byFile.find(found->second);
    // The same file may have several IDs: with 4096 from createWithFile() and 4097 cached by
    // playNamed(), disposing of 4096 must leave the cache entry alone.
    if (cached != r.byFile.end() && cached->second == id) r.byFile.erase(cached);
    r.files.erase(found);
}

bool SystemSound::play(SystemSoundID id) {
    FeedbackEvent event;
    event.kind = FeedbackEvent::Kind::sound;
    event.value = static_cast<int>(id);
    // Numbers below 4096 are not looked up and are recorded without setting a file name.
    if (id >= kFirstCreatedID) {
        system_sound::Registry& r = system_sound::registry();
        std::lock_guard lock(r.mutex);
        auto found = r.files.find(id);
        if (found == r.files.end()) return false;
        event.soundName = found->second.filename().string();
    }
    FeedbackLog::shared().record(std::move(event));
    return true;
}

bool SystemSound::playNamed(std::string_view name, std::string_view extension,
                            const std::filesystem::path& folder) {
    if (name.empty()) return false;
    std::string fileName(name);
    if (!extension.empty()) fileName += "." + std::string(extension);
    const std::filesystem::path file = folder / fileName;
    std::optional<SystemSoundID> id;
    {
        // The lock ends with this block, because createWithFile() and play() below take it
        // themselves.
        system_sound::Registry& r = system_sound::registry();
        std::lock_guard lock(r.mutex);
        auto cached = r.byFile.find(file);
        if (cached != r.byFile.end()) id = cached->second;
    }
    // A file that has gone since its sound was made plays nothing.
    if (!system_sound::isRegularFile(file)) return false;
    if (!id) {
        id = createWithFile(file);
        if (!id) return false;
        system_sound::Registry& r = system_sound::registry();
        std::lock_guard lock(r.mutex);
        r.byFile.emplace(file, *id);
    }
    return play(*id);
}

std::filesystem::path SystemSound::soundDirectory() {
    return resources::resourceDirectory() / "sounds";
}

}  // namespace ui
