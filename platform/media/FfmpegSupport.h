// Small helpers shared by the media service's use of the FFmpeg libraries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace media::ffmpeg {

// Deleters for `std::unique_ptr`s of the libraries' objects, each freeing its object as the
// libraries ask.
struct FormatContextDeleter {  // a container made for writing
    void operator()(AVFormatContext* context) const;
};
struct InputCloser {  // a container opened for reading
    void operator()(AVFormatContext* context) const;
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct ScaleDeleter {
    void operator()(SwsContext* context) const;
};

// Keeps the libraries' own console output to errors; done once per process.
void configureLogging();
// The libraries' error lines logged on this thread while `work` runs: what they call invalid in a
// file they still read on (a track whose time scale is zero, say).
std::vector<std::string> errorsDuring(const std::function<void()>& work);
// The libraries' description of an error code.
std::string errorText(int code);

// The display matrix (nine 16.16 values) that shows stored frames as an Exif orientation (1 to 8)
// says, and back: the orientation a track's matrix stands for (1 for none or one that is not a
// quarter turn with or without a mirror).
void setDisplayMatrix(std::int32_t matrix[9], int orientation);
int orientationOfDisplayMatrix(const std::int32_t* matrix);

}  // namespace media::ffmpeg
