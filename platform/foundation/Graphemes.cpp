/*
 * Walks UTF-8 text with an ICU character break iterator opened for each walk, handing byte ranges
 * to a callback. Counting and splitting share that walk, and both fall back to one cluster per
 * byte when it fails, so callers never see an error.
 */
#include "platform/foundation/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <climits>

#include "platform/foundation/Log.h"

namespace foundation {

namespace graphemes {

// Calls visit(start, end) with the byte range of every cluster.
template <class Visit>
bool forEachCluster(std::string_view utf8, const Visit& visit) {
    if (utf8.empty()) return true;
    // ICU reports boundaries as int32_t, so longer text could not be indexed.
    if (utf8.size() > INT32_MAX) return false;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    UBreakIterator* breaks = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_SUCCESS(status)) ubrk_setUText(breaks, text, &status);
    // The ICU calls above do nothing once status holds a failure, so one check covers them; either
    // handle may still be open.
    if (U_FAILURE(status)) {
        logOnce("Graphemes.open", std::string("grapheme breaking unavailable: ") + u_errorName(status));
        if (breaks) ubrk_close(breaks);
        if (text) utext_close(text);
        return false;
    }
    // With UTF-8 text the boundaries are byte offsets.
    int32_t start = ubrk_first(breaks);
    // For "e", U+0301, "x" (bytes 1 + 2 + 1) the visits are 0 to 3, then 3 to 4.
    for (int32_t end = ubrk_next(breaks); end != UBRK_DONE; start = end, end = ubrk_next(breaks)) {
        visit(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    }
    ubrk_close(breaks);
    utext_close(text);
    return true;
}

}  // namespace graphemes

std::size_t Graphemes::count(std::string_view utf8) {
    std::size_t clusters = 0;
    if (!graphemes::forEachCluster(utf8, [&](std::size_t, std::size_t) { ++clusters; })) return utf8.size();
    return clusters;
}

std::vector<std::string> Graphemes::split(std::string_view utf8) {
    std::vector<std::string> clusters;
    const bool ok = graphemes::forEachCluster(utf8, [&](std::size_t start, std::size_t end) {
        clusters.emplace_back(utf8.substr(start, end - start));
    });
    if (!ok) {
        clusters.clear();
        // The pieces still join to the input, though a multibyte character is cut into fragments.
        for (const char c : utf8) clusters.emplace_back(1, c);
    }
    return clusters;
}

}  // namespace foundation
