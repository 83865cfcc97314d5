/*
 * Keeps two tallies of large decodes, one atomic for the process and one per thread, both raised
 * by the same call.
 */
#include "platform/imaging/DecodeCounter.h"

#include <atomic>

namespace imaging {

namespace decode_counter {
std::atomic<std::uint64_t> gLargeDecodes{0};
thread_local std::uint64_t tLargeDecodes = 0;
}  // namespace decode_counter

std::uint64_t DecodeCounter::largeDecodes() { return decode_counter::gLargeDecodes.load(std::memory_order_relaxed); }

std::uint64_t DecodeCounter::largeDecodesOnThisThread() { return decode_counter::tLargeDecodes; }

void DecodeCounter::noteFullDecode(std::int64_t width, std::int64_t height) {
    // Exactly 1,000,000 pixels, such as 1000 x 1000, is not counted; 1001 x 1000 is.
    if (width * height <= kLargeArea) return;
    decode_counter::gLargeDecodes.fetch_add(1, std::memory_order_relaxed);
    ++decode_counter::tLargeDecodes;
}

}  // namespace imaging
