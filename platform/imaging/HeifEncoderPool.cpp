#include "platform/imaging/HeifEncoderPool.h"

#include "platform/foundation/CoreBudget.h"

#include <libheif/heif.h>
#include <x265.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace imaging {

namespace heif_encoder_pool {

constexpr const char* kPreset = "ultrafast";

// Each tile encoder at work holds some tens of megabytes of working memory whatever its threads:
// two at once, each on half the cores, code a 12-megapixel picture's four tiles nearly as quickly
// as four at once on a core each (a tenth slower at most), in half the encoders' memory, which
// takes about 100 MB off a burst's peak.
constexpr int kTilesAtOnce = 2;

class Idle {
public:
    static Idle& shared() {
        // Never destroyed: leases may end during static destruction.
        static Idle* const idle = new Idle();  // NOLINT
        return *idle;
    }

    // An idle encoder of the kind (nothing when none is), counted as on loan until given back.
    heif_encoder* take(HeifEncoderPool::Kind kind) {
        std::lock_guard lock(mutex_);
        ++working_;
        auto& list = listFor(kind);
        if (list.empty()) return nullptr;
        heif_encoder* encoder = list.back();
        list.pop_back();
        return encoder;
    }

    // An encoder back from loan (nothing when none was made).
    void give(HeifEncoderPool::Kind kind, heif_encoder* encoder) {
        std::lock_guard lock(mutex_);
        --working_;
        if (encoder) listFor(kind).push_back(encoder);
    }

    // Frees the idle encoders and, when none is on loan, the tables the HEVC encoder keeps for the
    // whole process (a quarter of a megabyte for each quantiser a picture has used, some megabytes
    // after a burst), which the next encoder makes again.
    void releaseIdle() {
        std::lock_guard lock(mutex_);
        for (auto* list : {&pictures_, &tiles_, &depths_}) {
            for (heif_encoder* encoder : *list) heif_encoder_release(encoder);
            list->clear();
        }
        if (working_ == 0) x265_cleanup();
    }

    // Encoders come from a context of the pool's own, kept for their lifetime.
    heif_context* context() const { return context_; }

private:
    std::vector<heif_encoder*>& listFor(HeifEncoderPool::Kind kind) {
        switch (kind) {
        case HeifEncoderPool::Kind::picture: return pictures_;
        case HeifEncoderPool::Kind::tile: return tiles_;
        case HeifEncoderPool::Kind::depth: break;
        }
        return depths_;
    }
    std::mutex mutex_;
    heif_context* const context_ = heif_context_alloc();
    std::vector<heif_encoder*> pictures_, tiles_, depths_;
    // Encoders on loan.
    int working_ = 0;
};

// The encoder's working memory for a 12-megapixel still (a few hundred megabytes in blocks of up to
// a few megabytes) is allocated and freed many times over during each picture. The C library
// maps such blocks afresh by default until it has seen one freed, so every block is faulted in
// and cleared again (a third of the encoder's time where fresh pages are dear). From the first
// HEIF picture on, blocks up to 32 MiB come from the heap and are reused within and between
// pictures; the heap's top is still given back when freed, as by default.
void reuseEncoderMemory() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 32 << 20); });
#endif
}

foundation::Result<void> checked(const heif_error& result) {
    if (result.code == heif_error_Ok) return {};
    return foundation::fail(std::string("no HEVC encoder: ") + (result.message ? result.message : "unknown error"));
}

// A new encoder with the settings every picture of its kind shares. The sample-adaptive offset
// filter stays on although the fastest preset turns it off: with it off, the HEVC encoder still
// makes the filter's row buffers when it opens and leaves them behind when it closes, about half a
// megabyte for each 12-megapixel picture, which a long burst would pile up. On, it frees them, and
// the pictures come out a little finer for a few percent more time.
foundation::Result<heif_encoder*> makeEncoder(HeifEncoderPool::Kind kind) {
    heif_encoder* encoder = nullptr;
    if (auto found = checked(heif_context_get_encoder_for_format(Idle::shared().context(), heif_compression_HEVC, &encoder));
        !found)
        return found.failure();
    auto set = checked(heif_encoder_set_parameter_string(encoder, "preset", kPreset));
    if (set) set = checked(heif_encoder_set_parameter_string(encoder, "x265:sao", "1"));
    if (set && kind == HeifEncoderPool::Kind::depth) set = checked(heif_encoder_set_lossless(encoder, 1));
    if (!set) {
        heif_encoder_release(encoder);
        return set.failure();
    }
    // An encoder without this setting still encodes, on threads of its own choosing. A tile's
    // encoder has its share of the cores among the tiles encoded at once (no pool when that is one
    // core: it works on the thread that calls it).
    const int threads = kind == HeifEncoderPool::Kind::tile
                            ? HeifEncoderPool::threads() / HeifEncoderPool::tilesAtOnce()
                            : HeifEncoderPool::threads();
    const std::string pools = threads > 1 ? std::to_string(threads) : std::string("none");
    heif_encoder_set_parameter_string(encoder, "x265:pools", pools.c_str());
    return encoder;
}

}  // namespace heif_encoder_pool

HeifEncoderPool::Lease::Lease(Lease&& other) noexcept : kind_(other.kind_), encoder_(other.encoder_) {
    other.encoder_ = nullptr;
}

HeifEncoderPool::Lease& HeifEncoderPool::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        if (encoder_) heif_encoder_pool::Idle::shared().give(kind_, encoder_);
        kind_ = other.kind_;
        encoder_ = other.encoder_;
        other.encoder_ = nullptr;
    }
    return *this;
}

HeifEncoderPool::Lease::~Lease() {
    if (encoder_) heif_encoder_pool::Idle::shared().give(kind_, encoder_);
}

foundation::Result<HeifEncoderPool::Lease> HeifEncoderPool::take(Kind kind, int pictureQuality) {
    heif_encoder_pool::reuseEncoderMemory();
    heif_encoder* encoder = heif_encoder_pool::Idle::shared().take(kind);
    if (!encoder) {
        auto made = heif_encoder_pool::makeEncoder(kind);
        if (!made) {
            heif_encoder_pool::Idle::shared().give(kind, nullptr);
            return made.failure();
        }
        encoder = *made;
    }
    Lease lease(kind, encoder);
    if (kind != Kind::depth) {
        if (auto set =
                heif_encoder_pool::checked(heif_encoder_set_lossy_quality(encoder, encoderQuality(pictureQuality)));
            !set)
            return set.failure();
    }
    return lease;
}

int HeifEncoderPool::encoderQuality(int pictureQuality) {
    const int q = std::clamp(pictureQuality, 1, 100);
    if (q >= 90) return 60 + (q - 90) * 2;
    return std::max(1, static_cast<int>(std::lround(q * 60.0 / 90.0)));
}

int HeifEncoderPool::threads() { return foundation::coreBudget(); }

int HeifEncoderPool::tilesAtOnce() { return std::min(heif_encoder_pool::kTilesAtOnce, foundation::coreBudget()); }

void HeifEncoderPool::releaseIdle() { heif_encoder_pool::Idle::shared().releaseIdle(); }

}  // namespace imaging
