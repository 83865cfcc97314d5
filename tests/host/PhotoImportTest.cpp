// How an --import argument names its file and album: the album's name is kept as text, with bytes
// that are no UTF-8 and control characters each made U+FFFD, so that the album list never shows
// (or stores) a name that is no text.
#include "host/PhotoSeeding.h"

#include <gtest/gtest.h>

#include <string>

namespace photo_import_tests {
namespace {

TEST(PhotoImport, TheAlbumNameIsKeptAsText) {
    const struct {
        std::string argument;
        std::string file, album;
    } cases[] = {
        {"/nowhere/a.jpg:album=Holidays", "/nowhere/a.jpg", "Holidays"},
        {"/nowhere/a.jpg:album=Caf\xE9", "/nowhere/a.jpg", "Caf\xEF\xBF\xBD"},
        {"/nowhere/a.jpg:album=one\ttwo", "/nowhere/a.jpg", "one\xEF\xBF\xBDtwo"},
        {"/nowhere/a.jpg:album=\xE5\x86\x99\xE7\x9C\x9F", "/nowhere/a.jpg", "\xE5\x86\x99\xE7\x9C\x9F"},
        {"/nowhere/a.jpg", "/nowhere/a.jpg", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = host::PhotoImport::parse(c.argument);
        ASSERT_TRUE(parsed) << c.argument;
        EXPECT_EQ(parsed->file, c.file) << c.argument;
        EXPECT_EQ(parsed->album, c.album) << c.argument;
    }
}

}  // namespace
}  // namespace photo_import_tests
