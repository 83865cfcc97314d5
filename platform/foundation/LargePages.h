#pragma once
// Asks for the memory of a large new block (a picture's pixels, an encoded file) to be backed by
// large pages when first touched: one fault per 2 MB instead of one per 4 KB, which is most of
// the cost of filling fresh memory on some machines. Blocks under two large pages are left alone.
// Only advice: without large pages the memory works the same.

#include <cstddef>

namespace foundation {

void adviseLargePages(void* data, std::size_t size);

}  // namespace foundation
