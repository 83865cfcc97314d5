#pragma once
// Encodes the processed photos of the captures on encoder threads of their own, so that the photo
// output goes on delivering photos (a held shutter goes on taking them) while the encoders catch
// up. The photos waiting for an encoder hold their full pixels; their total is bounded: a photo
// that would take the pixels held past the budget waits, on the thread that hands it over, until
// encoders have freed enough. That is the pipeline's back-pressure: a burst then goes at the
// encoders' pace, its memory within the budget. A photo larger than the whole budget is taken
// once nothing else is held. A photo whose encoder keeps pace with the camera (JPEG's takes about
// as long as the camera takes a shot) is handed over only once nothing else is held: the camera
// makes the next photo while the encoder works on this one, at the same rate, with two photos held
// rather than the budget's four; a photo whose encoder takes several shots' time (HEIF) waits in
// the budget, so that the camera goes on shooting.
//
// Thread-safe.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace dispatch {
class Queue;
}

class PhotoEncodingPipeline {
public:
    using Job = std::function<void()>;

    // The pixels the photos waiting or being encoded may hold together: four 12-megapixel photos.
    static constexpr std::size_t kBudgetBytes = std::size_t(200) << 20;
    // Encoders that work at once: one, as the HEVC encoder already spreads a picture over every
    // core the process may use, and each encoder at work holds a few hundred megabytes.
    static constexpr int kMaxEncoders = 1;
    // A photo this large (a 48-megapixel still) is encoded with the still working memory kept for
    // a next shot let go first: its encoder alone works in about a gigabyte.
    static constexpr std::size_t kLargePhotoBytes = std::size_t(100) << 20;

    // The one pipeline of the application's captures.
    static PhotoEncodingPipeline& shared();

    PhotoEncodingPipeline(std::size_t budgetBytes, int encoders);
    ~PhotoEncodingPipeline();
    PhotoEncodingPipeline(const PhotoEncodingPipeline&) = delete;
    PhotoEncodingPipeline& operator=(const PhotoEncodingPipeline&) = delete;

    // How an encoder's time for a photo compares with the camera's for a shot.
    enum class Pace { keepsUp, fallsBehind };

    // Runs `job`, which holds a photo of `bytes` pixels, on an encoder. Waits first while the
    // photos already held and this one would pass the budget, or, for a photo whose encoder keeps
    // up, while any photo is held.
    void submit(std::size_t bytes, Job job, Pace pace = Pace::fallsBehind);

    // The pixels held now, the most held at once so far, and the photos whose hand-over waits
    // for room.
    std::size_t heldBytes() const;
    std::size_t peakHeldBytes() const;
    int waitingForRoom() const;
    // Returns once every photo handed over has been encoded (its job has returned). Not on an
    // encoder.
    void waitUntilEmpty();
    // Hands the memory the encoders worked in back to the system: the encoders kept for the next
    // picture, the pixel storage kept for a next shot or frame (the frames that piled up behind the
    // encoders among it) and the sensor's still working memory, and the free pages of the C
    // library's heaps (freed blocks of the heap stay mapped until trimmed). For the end of a burst,
    // once its photos are saved.
    static void handBackMemory();

    // The labels of the encoders' queues begin with this.
    static constexpr const char* kQueueLabel = "capture.photo-encoding";

private:
    void runNext();
    static void releaseStillWorkingMemory();

    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t budget_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
    int waiting_ = 0;
    // Photos handed over and not yet begun, with their sizes.
    std::deque<std::pair<std::size_t, Job>> jobs_;
    std::vector<std::shared_ptr<dispatch::Queue>> encoders_;
    std::size_t nextEncoder_ = 0;
};
