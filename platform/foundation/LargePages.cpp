/*
 * Advises the kernel to use large pages for the whole 2 MB pages inside a block.
 */
#include "platform/foundation/LargePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace foundation {

void adviseLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    if (!data || size < 2 * kLargePage) return;
    // Start rounds up, end down: 4 MB at address 1 MB advises 2 MB to 4 MB.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace foundation
