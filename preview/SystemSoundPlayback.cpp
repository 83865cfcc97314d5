#include "preview/SystemSoundPlayback.h"

#include "platform/ui/SystemSound.h"

void playSystemSound(std::string_view named, std::string_view extension) {
    // The sound is made once per file and reused; a file that is not there plays nothing.
    ui::SystemSound::playNamed(named, extension);
}
