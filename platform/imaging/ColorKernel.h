// A colour kernel: a named per-pixel computation applied over a picture, each output pixel made
// from the input pixel at the same place and the kernel's numeric arguments. The computation is
// given as a row function over float pixels (FilterRows.h: 0...1, premultiplied, blue, green,
// red, alpha), so that its loop stays tight; the kernel runs it row-parallel.
#pragma once

#include "platform/imaging/ImageView.h"

#include <memory>
#include <span>
#include <string>

namespace imaging {

class ColorKernel {
public:
    // Reads `count` pixels from `in` and writes them to `out` (4 floats each); `arguments` holds
    // the kernel's arguments.
    using RowFunction = void (*)(const float* in, float* out, int count, std::span<const float> arguments);

    // Nothing for an empty name, no function or a negative argument count.
    static std::shared_ptr<ColorKernel> make(std::string name, RowFunction function, int argumentCount);

    const std::string& name() const { return name_; }
    int argumentCount() const { return argumentCount_; }

    // Applies the kernel over the input's extent into `out` (the same size; it may be the input's
    // own pixels). False, writing nothing, for a size that differs or the wrong number of
    // arguments.
    bool apply(const ImageView& in, const MutableImageView& out, std::span<const float> arguments) const;

    ColorKernel(std::string name, RowFunction function, int argumentCount);

private:
    std::string name_;
    RowFunction function_;
    int argumentCount_;
};

}  // namespace imaging
