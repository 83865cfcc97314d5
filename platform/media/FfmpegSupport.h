// Small helpers shared by the media service's use of the FFmpeg libraries.
#pragma once

#include <string>

namespace media::ffmpeg {

// Keeps the libraries' own console output to errors; done once per process.
void configureLogging();
// The libraries' description of an error code.
std::string errorText(int code);

}  // namespace media::ffmpeg
