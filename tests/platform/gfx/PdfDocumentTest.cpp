/*
 * Drives PdfDocument through real files on disk and checks what is left at the target path after
 * success, failure and abandonment. A test begins pages, draws through the context each one hands
 * back and closes the document, then reads the bytes back as text or, for pictures, renders them
 * with pdftoppm. The output appears at its path only on a successful close, so the checks depend
 * on whether they run before or after it. The helpers find the folder from the running test.
 */
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PdfDocument.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace pdf_document_tests {

using namespace gfx;

namespace {

// Each test writes into a folder of its own: the tests run in parallel processes, and one test's
// temporary file must not be mistaken for another's leftover.
std::filesystem::path outputDir() {
    // The running test's info is null outside a test body, so this must not be called from static
    // initialisers.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "pdf" / test->name();
    // Does nothing when the folder is already there, so files from an earlier run can still be in
    // it.
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as written. A file that cannot be opened yields an empty string
// rather than an error.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int countPages(const std::string& pdf) {
    // The page tree's own node has the type /Pages, so the class after "/Page" must reject an "s",
    // or the count would be one too high.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Looks only at the calling test's own folder, without descending into subfolders.
bool noTemporaryFiles() {
    for (const auto& e : std::filesystem::directory_iterator(outputDir()))
        if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
    return true;
}

}  // namespace

TEST(PdfDocument, WritesEveryPageWithItsSize) {
    const auto path = outputDir() / "three-pages.pdf";
    // A file left by an earlier run would make the check for an absent file before close fail.
    std::filesystem::remove(path);
    {
        PdfDocument doc(path);
        for (int i = 0; i < 3; ++i) {
            // The widths come out as 200, 300 and 400. No endPage is called between rounds, yet
            // all three pages must be counted at the end.
            auto ctx = doc.beginPage({200.0 + 100 * i, 300});
            ASSERT_TRUE(ctx);
            // Color and Path calls take no context argument; they reach this page through the
            // current context, which the scope sets for one round.
            ContextScope scope(ctx);
            Color(1, 0.5, 0).setFill();
            Path::oval({10, 10, 100, 50}).fill();
            ctx->setShadow({2, 2}, 3, Color(0, 0, 0, 0.5));
            AttributedString("Page " + std::to_string(i + 1)).drawAtPoint({20, 100});
        }
        EXPECT_EQ(doc.pageCount(), 3);
        EXPECT_FALSE(std::filesystem::exists(path));  // nothing at the path until it is closed
        std::string error;
        ASSERT_TRUE(test_support::succeeded(doc.close(), error)) << error;
    }
    const std::string pdf = readAll(path);
    ASSERT_GT(pdf.size(), 500u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(countPages(pdf), 3);
    // Only the third page is 400 wide, so this shows that sizes are kept per page.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 400 300 ]"), std::string::npos);
    EXPECT_TRUE(noTemporaryFiles());
}

TEST(PdfDocument, FailuresLeaveNothingBehind) {
    const auto path = outputDir() / "never.pdf";
    std::filesystem::remove(path);
    {
        PdfDocument doc(path);
        std::string error;
        EXPECT_FALSE(test_support::succeeded(doc.close(), error));  // no pages
        EXPECT_FALSE(error.empty());
    }
    {
        PdfDocument doc(path);
        EXPECT_FALSE(doc.beginPage({0, 100}));
        EXPECT_FALSE(doc.beginPage({NAN, 100}));
        EXPECT_FALSE(doc.error().empty());
        // The two refused sizes set an error but do not spoil the document: a valid page can still
        // begin.
        ASSERT_TRUE(doc.beginPage({100, 100}));
        // Abandoned without closing.
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        PdfDocument doc(outputDir() / "missing-folder" / "x.pdf");
        // The unreachable folder is already reported by the first page, and close must fail as
        // well.
        EXPECT_FALSE(doc.beginPage({100, 100}));
        std::string error;
        EXPECT_FALSE(test_support::succeeded(doc.close(), error));
    }
    EXPECT_TRUE(noTemporaryFiles());

    // An earlier file at the path survives a failed write.
    const auto kept = outputDir() / "kept.pdf";
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the document is made.
    std::ofstream(kept) << "old";
    {
        PdfDocument doc(kept);
        // Fails because no page was begun, as in the first block.
        EXPECT_FALSE(doc.close());
    }
    EXPECT_EQ(readAll(kept), "old");
}

TEST(PdfDocument, ContextOfAnEndedPageDrawsNothing) {
    const auto path = outputDir() / "ended.pdf";
    PdfDocument doc(path);
    auto first = doc.beginPage({100, 100});
    ASSERT_TRUE(first);
    // The context is still held here, so the calls below go to a live object whose page is already
    // finished.
    doc.endPage();
    // Drawing into the ended page's context is harmless.
    first->setFillColor(Color(1, 0, 0));
    first->fillRect({0, 0, 100, 100});
    ASSERT_TRUE(doc.beginPage({100, 100}));
    ASSERT_TRUE(doc.close());
    // Both pages count, so the late drawing neither damaged the file nor kept a second page from
    // starting.
    EXPECT_EQ(countPages(readAll(path)), 2);
}

TEST(PdfDocument, APictureOnAPageIsTheOneDrawnEvenWhenItsBitmapChangesBeforeThePageEnds) {
    // Pictures are painted from their bitmaps' own pixels, and a page is written only when it
    // ends: a bitmap that changes, then goes, after it was drawn still shows as it was drawn.
    if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    const auto path = outputDir() / "picture.pdf";
    {
        PdfDocument doc(path);
        auto ctx = doc.beginPage({40, 40});
        ASSERT_TRUE(ctx);
        // Held by pointer so that it can be destroyed while the page is still open.
        auto picture = std::make_unique<Bitmap>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) picture->setPixel(x, y, {0, 0, 255, 255});
        ctx->drawImage(*picture, {0, 0, 40, 40});
        // Were the page to refer to the live pixels, the red written here would show instead of
        // the blue.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) picture->setPixel(x, y, {255, 0, 0, 255});
        picture.reset();
        std::string error;
        ASSERT_TRUE(test_support::succeeded(doc.close(), error)) << error;
    }
    const auto prefix = outputDir() / "picture";
    // At 72 dots per inch one PDF point becomes one pixel, so the page renders as 40 by 40 and
    // pixel (20, 20) is its middle. With -singlefile the output is named prefix.png, with no page
    // number added.
    const std::string command =
        "pdftoppm -png -r 72 -singlefile '" + path.string() + "' '" + prefix.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto page = Bitmap::readPNG(prefix.string() + ".png", 1);
    ASSERT_TRUE(page) << page.error();
    EXPECT_EQ(page->pixel(20, 20), (RGBA8{0, 0, 255, 255}));
}

}  // namespace pdf_document_tests
