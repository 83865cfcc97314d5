// User-perceived characters (grapheme clusters) of UTF-8 text: an emoji with its modifiers and
// joiners, or a letter with its combining marks, is one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class Graphemes {
public:
    // Invalid UTF-8 bytes count as one character each.
    static std::size_t count(std::string_view utf8);
    // The clusters in order; joined again they give back the input, byte for byte.
    static std::vector<std::string> split(std::string_view utf8);
};

}  // namespace foundation
