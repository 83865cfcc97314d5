/*
 * Cairo writes the PDF through a stream callback into a byte vector that lives for the length of
 * one pdfData() call. The caller's drawPages receives a function that closes the previous page,
 * opens the next and makes its context current. The last page is closed after drawPages returns,
 * and then the surface is finished. The bytes are returned only if Cairo reports success and at
 * least one page was begun.
 */
#include "platform/gfx/PdfRenderer.h"

#include "platform/gfx/CairoContext.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

namespace gfx {

namespace pdf_renderer {
// Cairo calls this with successive chunks; closure is the address of the vector given at creation,
// which must outlive the surface's finish.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace pdf_renderer

std::optional<std::vector<std::uint8_t>> PdfRenderer::pdfData(const std::function<void(const BeginPage&)>& drawPages) {
    if (!std::isfinite(pageSize_.width) || !std::isfinite(pageSize_.height) || pageSize_.width <= 0 ||
        pageSize_.height <= 0) {
        error_ = "a page needs a positive size";
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(pdf_renderer::appendBytes, &data, pageSize_.width,
        pageSize_.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error_ = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    if (!info_.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, info_.title.c_str());
    if (!info_.author.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, info_.author.c_str());
    if (!info_.creator.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, info_.creator.c_str());

    std::shared_ptr<CairoContext> page;
    bool pushed = false;
    // Does nothing when no page is open, so it can run before the first page and after the last.
    // The context leaves the current stack before it is finished and detached, and the page is
    // shown while its cairo_t is still attached.
    auto endPage = [&] {
        if (!page) return;
        if (pushed) popContext();
        pushed = false;
        page->finish();
        cairo_show_page(page->cairo());
        page->detach();
        page.reset();
    };
    int pages = 0;
    const BeginPage begin = [&]() -> std::shared_ptr<Context> {
        endPage();
        // Every page shares the surface and its size; 2.0 is the shadow scale, as in PdfDocument.
        page = std::make_shared<CairoContext>(surface, 1.0, pageSize_, 2.0);
        pushContext(page);
        pushed = true;
        ++pages;
        return page;
    };
    drawPages(begin);
    endPage();
    // The end of the document reaches the vector only here, so both the status and the data are
    // read afterwards.
    cairo_surface_finish(surface);
    const auto status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || pages == 0) {
        // Having no pages takes precedence over any Cairo status as the reported reason.
        error_ = pages == 0 ? "no pages were drawn" : cairo_status_to_string(status);
        return std::nullopt;
    }
    return data;
}

}  // namespace gfx
