/*
 * Runs a row function over a picture, passing each row through float buffers: loaded from the
 * input, computed, then stored in the output. Rows may be computed on several threads at once, so
 * the function must not depend on their order.
 */
#include "platform/imaging/ColorKernel.h"

#include "platform/imaging/FilterRows.h"
#include "platform/imaging/RowParallel.h"

#include <vector>

namespace imaging {

std::shared_ptr<ColorKernel> ColorKernel::make(std::string name, RowFunction function, int argumentCount) {
    if (name.empty() || !function || argumentCount < 0) return nullptr;
    return std::make_shared<ColorKernel>(std::move(name), function, argumentCount);
}

ColorKernel::ColorKernel(std::string name, RowFunction function, int argumentCount)
    : name_(std::move(name)), function_(function), argumentCount_(argumentCount) {}

bool ColorKernel::apply(const ImageView& in, const MutableImageView& out, std::span<const float> arguments) const {
    if (in.isEmpty() || out.isEmpty() || in.width != out.width || in.height != out.height) return false;
    if (static_cast<int>(arguments.size()) != argumentCount_) return false;
    parallelRows(in.height, [&](int begin, int end) {
        // Kept per thread and never shrunk: target may hold old values, so the function must write
        // every pixel of the row.
        thread_local std::vector<float> source, target;
        const auto floats = static_cast<std::size_t>(in.width) * 4;
        if (source.size() < floats) source.resize(floats);
        if (target.size() < floats) target.resize(floats);
        for (int y = begin; y < end; ++y) {
            // The row is read in full before it is stored, which lets out share the input's
            // pixels.
            loadRow(in, y, source.data());
            function_(source.data(), target.data(), in.width, arguments);
            storeRow(target.data(), in.width, out.row(y));
        }
    });
    return true;
}

}  // namespace imaging
