#pragma once
// Plays a sound file of the application's resources as a short system sound: `name`.`extension`
// in the sounds folder. A missing file plays nothing. Any thread.

#include <string_view>

void playSystemSound(std::string_view named, std::string_view extension);
