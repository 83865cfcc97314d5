// Short system sounds. Nothing reaches a speaker here: playing a sound records it in the
// FeedbackLog. A sound is either one of the system's own, by number (below kFirstCreatedID), or
// one made from an audio file of the application, which gets an ID of its own. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ui {

using SystemSoundID = std::uint32_t;

class SystemSound {
public:
    static constexpr SystemSoundID kFirstCreatedID = 4096;

    // Makes a sound of an audio file. Nothing when the file is missing or is not a regular file.
    static std::optional<SystemSoundID> createWithFile(const std::filesystem::path& file);
    // Forgets a sound made from a file; its ID plays nothing from then on.
    static void dispose(SystemSoundID id);

    // Plays a system sound, or a sound made from a file. Returns false, recording nothing, for an
    // ID at or above kFirstCreatedID that names no sound made (or one disposed of).
    static bool play(SystemSoundID id);

    // Plays the application's sound file `name`.`extension` from the folder (by default the sound
    // folder of the resources). The sound is made once per file and reused. Returns false, and
    // plays nothing, when the file is not there.
    static bool playNamed(std::string_view name, std::string_view extension,
                          const std::filesystem::path& folder = soundDirectory());

    // The resource folder's "sounds" folder.
    static std::filesystem::path soundDirectory();
};

}  // namespace ui
