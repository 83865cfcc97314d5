#pragma once
// How many large pictures the codecs have decoded whole, at the size they are stored: a photo's
// original, not a JPEG decoded at a reduced scale, a HEIF's thumbnail item or a picture of at most
// a megapixel (a grid's kept picture). Tests and benchmarks read it to tell that a screen did not
// decode an original it had no need of.

#include <cstdint>

namespace imaging {

class DecodeCounter {
public:
    // Pictures of more pixels than this count.
    static constexpr std::int64_t kLargeArea = 1'000'000;

    // Since the process started; any thread.
    static std::uint64_t largeDecodes();
    // Those of the calling thread alone: whether a call it made decoded a picture whole, whatever
    // other threads decode meanwhile.
    static std::uint64_t largeDecodesOnThisThread();
    // Called by a codec each time it has decoded a whole picture of that size at its stored size.
    static void noteFullDecode(std::int64_t width, std::int64_t height);
};

}  // namespace imaging
