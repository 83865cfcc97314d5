#pragma once
// A PDF file of one or more pages, each of its own size in points, drawn through a context per
// page. The file is written under a temporary name and renamed into place when the document is
// closed, so a failed or abandoned document leaves nothing half-written at the path.

#include "platform/foundation/Result.h"
#include "platform/gfx/Context.h"

#include <filesystem>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class CairoContext;

class PdfDocument {
public:
    explicit PdfDocument(std::filesystem::path path);
    // Abandons the document unless it was closed: the temporary file is removed.
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Ends the open page, if any, and starts one of the size. Returns its context (not made
    // current), or null for a size that is not positive and finite or when the file cannot be
    // written (see error()). A page's context draws nothing once its page has ended.
    std::shared_ptr<Context> beginPage(Size pageSize);
    void endPage();
    int pageCount() const { return pages_; }

    // Ends the open page and writes the file into place. Fails, with the reason, when there are
    // no pages or the file cannot be written; the path is then left as it was.
    foundation::Result<void> close();
    bool isClosed() const { return closed_; }
    // The reason of the last failure.
    const std::string& error() const { return error_; }

private:
    void discard();
    std::filesystem::path path_;
    std::filesystem::path tmp_;
    cairo_surface_t* surface_ = nullptr;
    std::shared_ptr<CairoContext> page_;
    int pages_ = 0;
    bool closed_ = false;
    std::string error_;
};

}  // namespace gfx
