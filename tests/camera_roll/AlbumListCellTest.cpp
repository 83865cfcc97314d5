// An album cell of the album list shows only the answer it waits for: a cell reused for another
// album while a poster request was under way ignores the late answer, as it ignores the poster of
// an asset it no longer represents.
#include "camera_roll/CameraRollAlbumListCG.h"

#include <gtest/gtest.h>

#include <string>

namespace album_list_cell_tests {
namespace {

TEST(AlbumListCell, ShowsOnlyTheAnswerOfItsCurrentRequest) {
    const struct {
        const char* what;
        std::uint64_t answeredToken;
        std::string answeredAsset;
        std::string shownName;
    } cases[] = {
        {"the answer it waits for", 2, "asset-b", "Album B"},
        {"a late answer for the album shown before", 1, "asset-b", ""},
        {"a poster of another asset", 2, "asset-a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CameraRollAlbumListCCell cell;
        cell.startPosterRequest(1);
        cell.setRepresentedAsset(1, "asset-a");
        // Reused for another album before the first answer came.
        cell.prepareForReuse();
        cell.startPosterRequest(2);
        cell.setRepresentedAsset(2, "asset-b");
        cell.setRepresentedAsset(1, "asset-a");  // late: dropped
        cell.showPoster(c.answeredToken, c.answeredAsset, gfx::Bitmap(4, 4), "12", "Album B");
        EXPECT_EQ(cell.albumName(), c.shownName);
    }
}

TEST(AlbumListCell, AnEmptyAlbumIsShownOnlyForTheCurrentRequest) {
    CameraRollAlbumListCCell cell;
    cell.startPosterRequest(3);
    cell.showEmptyAlbum(2, "Older");
    EXPECT_EQ(cell.albumName(), "");
    cell.showEmptyAlbum(3, "Empty");
    EXPECT_EQ(cell.albumName(), "Empty");
}

}  // namespace
}  // namespace album_list_cell_tests
