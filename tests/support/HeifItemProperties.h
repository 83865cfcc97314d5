// A small reader of a HEIF file's item properties (the ipco and ipma boxes of its metadata), for
// tests that check how the files describe their pictures, independently of the codec library.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace heif_test {

struct ItemProperty {
    std::string type;
    // 1-based place in the ipco box.
    std::uint32_t index = 0;
    bool essential = false;
    // ispe only.
    std::uint32_t width = 0, height = 0;
    // irot only: anticlockwise quarter turns.
    int quarterTurns = 0;
};

// The properties each item is associated with, by item id, in the order of their associations.
// Empty when the file's boxes cannot be read.
std::map<std::uint32_t, std::vector<ItemProperty>> readItemProperties(const std::vector<std::uint8_t>& file);

// The items that a grid picture of the file is made of (those its dimg references name): tiles
// shown only through the grid, which carries the turn. Empty when there are none or the file's
// boxes cannot be read.
std::set<std::uint32_t> gridTiles(const std::vector<std::uint8_t>& file);

// What is wrong with an item's properties for a picture coded at `codedWidth` × `codedHeight`:
// ispe not that size, a transforming property (clap, irot, imir) not essential, before ispe in
// ipma or ipco, or out of its order. Empty when nothing is.
std::string itemPropertyProblems(const std::vector<ItemProperty>& properties, std::uint32_t codedWidth,
                                 std::uint32_t codedHeight);

}  // namespace heif_test
