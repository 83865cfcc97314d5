#pragma once
// Renders a PDF into memory: pages of one size drawn through a context each, with the document's
// title, author and creator in its information dictionary. The data is whole or absent: a drawing
// that fails leaves nothing.

#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

struct PdfDocumentInfo {
    std::string title;
    std::string author;
    std::string creator;
};

class PdfRenderer {
public:
    PdfRenderer(Size pageSize, PdfDocumentInfo info) : pageSize_(pageSize), info_(std::move(info)) {}

    // Calls `drawPages` once with a function that begins a new page and returns its context (also
    // the current context until the next page or the end). Nothing on failure (see error()).
    using BeginPage = std::function<std::shared_ptr<Context>()>;
    std::optional<std::vector<std::uint8_t>> pdfData(const std::function<void(const BeginPage&)>& drawPages);

    const std::string& error() const { return error_; }

private:
    Size pageSize_;
    PdfDocumentInfo info_;
    std::string error_;
};

}  // namespace gfx
