// The HEVC encoders that HEIF pictures are written with, set up for a camera's save and kept for
// the next picture rather than made anew each time. Each encoder serves one picture at a time;
// pictures encoded at once each take their own.
//
// Pictures use the encoder's fastest preset (with its sample-adaptive offset filter on) and a
// quality scale of its own (its quality 60 looks like JPEG's 90 at a fraction of the size); depth
// maps are lossless at the fastest preset. The encoder's pool has a thread for each core the process
// may use. Its threads move themselves onto every core of the memory node that the process's
// cgroup allows: a cpuset holds them to its cores, a thread affinity alone (as taskset sets) does
// not, and keeping them to it would mean no pool, which takes 1.7 times as long for a
// 12-megapixel picture on two cores.
#pragma once

#include "platform/foundation/Result.h"

#include <memory>
#include <string>

struct heif_encoder;

namespace imaging {

class HeifEncoderPool {
public:
    // A picture's tiles are encoded a few at once, each on its share of the threads; a picture
    // whole on the encoder's own pool of threads.
    enum class Kind { picture, tile, depth };

    // An encoder on loan, returned to the pool when the lease ends.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        heif_encoder* get() const { return encoder_; }
        explicit operator bool() const { return encoder_ != nullptr; }

    private:
        friend class HeifEncoderPool;
        Lease(Kind kind, heif_encoder* encoder) : kind_(kind), encoder_(encoder) {}
        Kind kind_ = Kind::picture;
        heif_encoder* encoder_ = nullptr;
    };

    // An encoder of the kind; for pictures, at the encoder quality for the picture quality
    // (1...100 on JPEG's scale). A failure when no HEVC encoder is available.
    static foundation::Result<Lease> take(Kind kind, int pictureQuality);

    // The encoder quality that matches a picture quality on JPEG's scale: 90 becomes 60, and the
    // steps above 90 (the high-quality setting's 100) climb twice as fast, to 80.
    static int encoderQuality(int pictureQuality);

    // The encoder's thread pool: as many threads as the process may use cores.
    static int threads();

    // How many of a picture's tiles are encoded at once, each by an encoder of its own on its
    // share of the cores.
    static int tilesAtOnce();

    // Releases the encoders kept idle, with their working memory (those on loan stay); the next
    // picture makes a new one. When none is on loan, the HEVC encoder's own tables go too.
    static void releaseIdle();
};

}  // namespace imaging
