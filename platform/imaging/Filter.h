// A filter object: an input picture set on it, and its output rendered on request. Filters keep
// their parameters between pictures, so one object serves frame after frame.
#pragma once

#include "platform/imaging/ImageView.h"

#include <optional>

namespace imaging {

class Filter {
public:
    struct Size {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    virtual ~Filter() = default;

    // The picture the next render reads; it must stay valid until then. An empty view clears it.
    void setInputImage(const ImageView& image) { input_ = image; }
    const ImageView& inputImage() const { return input_; }

    // The output's size, or nothing when the filter has no output (no input, a missing part).
    // By default the input's size.
    virtual std::optional<Size> outputSize() const;

    // Renders the output into `out`, which must have outputSize(); false (with `out` untouched)
    // when there is no output.
    virtual bool renderOutput(const MutableImageView& out) const = 0;

private:
    ImageView input_;
};

}  // namespace imaging
