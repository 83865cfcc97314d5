// A HEIF file built by hand whose one picture is derived from others, for tests of what a file
// declares before anything in it is decoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace heif_test {

namespace heif_derived_picture {

inline void appendBig(std::vector<std::uint8_t>& out, int size, std::uint64_t value) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void appendText(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

inline std::vector<std::uint8_t> box(const std::string& type, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out;
    appendBig(out, 4, body.size() + 8);
    appendText(out, type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace heif_derived_picture

// A file whose one picture is derived (a grid or an overlay of no pictures, with a reference box that names none): its data declares a
// canvas of `width` × `height`, in 32-bit fields when `wide`, kept in the metadata's item data
// box when `inItemData` or else in the media data after it; its spatial extent says 64 × 48.
// Data cut to `dataLength` bytes when that is not zero.
inline std::vector<std::uint8_t> derivedPicture(const std::string& type, std::uint32_t width, std::uint32_t height,
                                                bool wide, bool inItemData, std::size_t dataLength = 0) {
    using namespace heif_derived_picture;
    std::vector<std::uint8_t> data = {0, static_cast<std::uint8_t>(wide ? 1 : 0)};
    if (type == "grid") {
        appendBig(data, 2, 0);  // one row, one column
    } else {
        appendBig(data, 8, 0);  // the fill values
    }
    appendBig(data, wide ? 4 : 2, width);
    appendBig(data, wide ? 4 : 2, height);
    if (dataLength > 0) data.resize(dataLength);

    std::vector<std::uint8_t> ftypBody;
    appendText(ftypBody, "heic");
    appendBig(ftypBody, 4, 0);
    appendText(ftypBody, "mif1heic");
    const std::vector<std::uint8_t> ftyp = box("ftyp", ftypBody);
    const auto metaWithDataAt = [&](std::uint64_t offset) {
        std::vector<std::uint8_t> hdlr(8, 0);
        appendText(hdlr, "pict");
        hdlr.resize(hdlr.size() + 13, 0);
        std::vector<std::uint8_t> pitm = {0, 0, 0, 0, 0, 1};
        std::vector<std::uint8_t> infe = {2, 0, 0, 0, 0, 1, 0, 0};
        appendText(infe, type);
        infe.push_back(0);
        std::vector<std::uint8_t> iinf = {0, 0, 0, 0, 0, 1};
        const std::vector<std::uint8_t> infeBox = box("infe", infe);
        iinf.insert(iinf.end(), infeBox.begin(), infeBox.end());
        // iloc version 1: 4-byte offsets and lengths, no base; one item, one extent.
        std::vector<std::uint8_t> iloc = {1, 0, 0, 0, 0x44, 0x00, 0, 1, 0, 1};
        appendBig(iloc, 2, inItemData ? 1 : 0);  // construction method
        appendBig(iloc, 2, 0);                   // data reference: this file
        appendBig(iloc, 2, 1);
        appendBig(iloc, 4, offset);
        appendBig(iloc, 4, data.size());
        std::vector<std::uint8_t> ispe(4, 0);
        appendBig(ispe, 4, 64);
        appendBig(ispe, 4, 48);
        const std::vector<std::uint8_t> ipco = box("ipco", box("ispe", ispe));
        const std::vector<std::uint8_t> ipma = box("ipma", std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0x01});
        std::vector<std::uint8_t> iprpBody = ipco;
        iprpBody.insert(iprpBody.end(), ipma.begin(), ipma.end());
        std::vector<std::uint8_t> body = {0, 0, 0, 0};
        for (const std::vector<std::uint8_t>& child : {box("hdlr", hdlr), box("pitm", pitm), box("iinf", iinf),
                                                        box("iref", std::vector<std::uint8_t>(4, 0)), box("iloc", iloc),
                                   box("iprp", iprpBody)})
            body.insert(body.end(), child.begin(), child.end());
        if (inItemData) {
            const std::vector<std::uint8_t> idat = box("idat", data);
            body.insert(body.end(), idat.begin(), idat.end());
        }
        return box("meta", body);
    };
    std::vector<std::uint8_t> file = ftyp;
    const std::vector<std::uint8_t> meta = inItemData ? metaWithDataAt(0) : metaWithDataAt(ftyp.size() + metaWithDataAt(0).size() + 8);
    file.insert(file.end(), meta.begin(), meta.end());
    if (!inItemData) {
        const std::vector<std::uint8_t> mdat = box("mdat", data);
        file.insert(file.end(), mdat.begin(), mdat.end());
    }
    return file;
}

}  // namespace heif_test
