// Edits to the box structure of a HEIF file that libheif cannot make itself, and what that
// structure declares before anything is decoded.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <span>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace imaging {

class HeifBoxEditor {
public:
    // The auxiliary type that names a depth map.
    static constexpr const char* kDepthAuxiliaryType = "urn:mpeg:hevc:2015:auxid:2";

    // Turns `auxiliaryItem`, a coded image of the file, into the auxiliary image of type
    // `auxiliaryType` of `masterItem`: the item is hidden, gains an auxC property and an auxl
    // reference to the master. The item data moves with the grown metadata box. A failure when the
    // file's structure is not as expected; the file is then unchanged.
    static foundation::Result<void> attachAuxiliaryImage(foundation::Bytes& file, std::uint32_t auxiliaryItem,
                                                         std::uint32_t masterItem, const std::string& auxiliaryType);

    // Puts the item properties of every coded image as the format requires, in place (the file
    // keeps its size): `ispe` gives the coded picture's size (read from its decoder
    // configuration), and the transforming properties (clap, irot, imir) come after all the others
    // in that order, each marked essential, so that every reader turns the picture alike. A
    // failure when the file's structure is not as expected; the file is then unchanged.
    static foundation::Result<void> normaliseItemProperties(foundation::Bytes& file);

    // Lists each compatible brand of the file type box once, in the order first listed (libheif
    // lists a picture's brands again for every picture it encodes into the file, which readers
    // refuse), and moves the item data's offsets by what the box loses. A failure when the file's
    // structure is not as expected; the file is then unchanged.
    static foundation::Result<void> removeDuplicateBrands(foundation::Bytes& file);

    // Turns `item`, a coded picture of the file, into a grid of `columns` x `rows` tiles cropped to
    // `width` x `height`: the primary pictures of `tileFiles` (each a file of one coded picture,
    // all of one size, row by row) become hidden items of the file with the properties they had,
    // which the grid references in that order. The item keeps its number, its references and its
    // other properties (colour, turn, mirror); its coding, its size and any crop give way to the
    // grid's. The item data is laid out anew after the metadata. A failure when the file's
    // structure is not as expected; the file is then unchanged.
    static foundation::Result<void> storeAsGrid(foundation::Bytes& file, std::uint32_t item, std::uint32_t columns,
                                                std::uint32_t rows, std::uint32_t width, std::uint32_t height,
                                                const std::vector<foundation::Bytes>& tileFiles);

    // The largest canvas (by pixels) that a grid or overlay picture of the file declares: the size
    // the decoder builds such a picture at before any crop, which need not be the size its
    // properties give. None when the file has no such picture or its boxes cannot be read.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> largestCanvas(std::span<const std::uint8_t> file);

    // The transforming properties of the primary item (clap, irot, imir), in the order its
    // associations list them, each with the first byte of its body (irot's angle, imir's axis);
    // none when the boxes cannot be read, give an item's associations other than once, or give a
    // picture the primary is derived from (a grid's tile) transforming properties of its own.
    static std::optional<std::vector<std::pair<std::string, std::uint8_t>>> primaryTransforms(
        std::span<const std::uint8_t> file);

    // The width and height of the picture an HEVC decoder configuration (the body of an hvcC
    // box) codes, from its sequence parameter set; none when it has none or cannot be read.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> codedSize(const foundation::Bytes& configuration);
};

}  // namespace imaging
