// The pictures a JPEG file carries after its own: a depth map and mattes, each a small grey JPEG of
// its own, listed in the file's multi-picture index (an APP2 "MPF" segment after the metadata), the
// way cameras store a second picture that readers can find. Each auxiliary picture names what it
// is by an auxiliary type in its XMP, the same types a HEIF file gives its auxiliary pictures.
//
// Readers that know nothing of the index see the primary picture alone: it ends where it always
// did, and the auxiliaries follow its end-of-image marker.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace imaging {

class JpegAuxiliaryImages {
public:
    // The auxiliary type of a depth map.
    static constexpr const char* kDepthType = "urn:mpeg:hevc:2015:auxid:2";
    // The XMP namespace of the auxiliary pictures' descriptions, and its prefix.
    static constexpr const char* kNamespace = "http://ns.orvela.app/imaging/auxiliary/1.0/";
    static constexpr const char* kPrefix = "imagingAux";
    // The description's field that holds the auxiliary type.
    static constexpr const char* kTypeField = "AuxiliaryType";

    struct Picture {
        std::size_t offset = 0;  // where its start-of-image marker lies in the file
        std::size_t size = 0;
        std::string type;        // its auxiliary type; empty when it names none
    };

    // The primary JPEG with an index of the auxiliaries inserted after its metadata segments and
    // the auxiliaries appended; a failure when the primary is no JPEG laid out with its segments
    // first or the file would outgrow the index's 32-bit offsets.
    static foundation::Result<foundation::Bytes> join(const foundation::Bytes& primary,
                                                      const std::vector<foundation::Bytes>& auxiliaries);
    // The auxiliary pictures the file's index lists (the primary left out), each within the file;
    // none without an index or with a damaged one.
    static std::vector<Picture> find(std::span<const std::uint8_t> file);
};

}  // namespace imaging
