/*
 * Keeps one Cairo PDF surface open for the whole document and lends it to one page context at a
 * time. The first page creates the surface, later pages resize it, and close() finishes it and
 * renames the temporary file to the final path. Beginning a page or closing the document ends the
 * page still open. Both outcomes of close() set closed_, so a failed close cannot be tried again.
 */
#include "platform/gfx/PdfDocument.h"

#include "platform/gfx/CairoContext.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace gfx {

namespace pdf_document {
// Shadows on PDF pages are rasterised at twice the page's resolution in points.
constexpr double kShadowScale = 2.0;
}  // namespace pdf_document

PdfDocument::PdfDocument(std::filesystem::path path) : path_(std::move(path)) {
    // The process id and a counter shared by all documents keep temporary names apart: process 41
    // writing out.pdf first uses out.pdf.tmp-41-0. The suffix is added to the full path, so the
    // later rename stays within one directory.
    static std::atomic<unsigned> counter{0};
    tmp_ = path_;
    tmp_ += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

PdfDocument::~PdfDocument() {
    if (!closed_) discard();
}

void PdfDocument::discard() {
    // Detached before the surface goes, since a caller may still hold the context.
    if (page_) page_->detach();
    page_.reset();
    if (surface_) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    std::error_code ec;
    std::filesystem::remove(tmp_, ec);
}

std::shared_ptr<Context> PdfDocument::beginPage(Size pageSize) {
    if (closed_) {
        error_ = "the document is closed";
        return nullptr;
    }
    if (!std::isfinite(pageSize.width) || !std::isfinite(pageSize.height) || pageSize.width <= 0 ||
        pageSize.height <= 0) {
        error_ = "a page needs a positive size";
        return nullptr;
    }
    endPage();
    if (!surface_) {
        surface_ = cairo_pdf_surface_create(tmp_.c_str(), pageSize.width, pageSize.height);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            error_ = "cannot write " + tmp_.string() + ": " + cairo_status_to_string(cairo_surface_status(surface_));
            // Cairo returns a surface object even on failure, so it has to be released; the null
            // lets a later call try again.
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
            return nullptr;
        }
    } else {
        // Cairo expects a new size before anything is drawn on the page, which holds because
        // endPage() has just run.
        cairo_pdf_surface_set_size(surface_, pageSize.width, pageSize.height);
    }
    page_ = std::make_shared<CairoContext>(surface_, 1.0, pageSize, pdf_document::kShadowScale);
    ++pages_;
    return page_;
}

void PdfDocument::endPage() {
    if (!page_) return;
    page_->finish();
    // Emits the page through its own cairo_t, so this comes before the detach.
    cairo_show_page(page_->cairo());
    page_->detach();
    page_.reset();
}

foundation::Result<void> PdfDocument::close() {
    auto fail = [&](std::string message) -> foundation::Result<void> {
        error_ = std::move(message);
        discard();
        closed_ = true;
        return foundation::fail(error_);
    };
    if (closed_) return fail("the document is already closed");
    endPage();
    if (pages_ == 0 || !surface_) return fail("a PDF document needs at least one page");
    // Finishing writes out what is left, so the status is read after it and before the surface is
    // released.
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
        return fail("cannot write " + path_.string() + ": " + cairo_status_to_string(status));
    std::error_code ec;
    std::filesystem::rename(tmp_, path_, ec);
    if (ec) return fail("cannot move the document into place at " + path_.string() + ": " + ec.message());
    closed_ = true;
    return {};
}

}  // namespace gfx
