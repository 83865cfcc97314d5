// The pass-through export: the movie's bytes land whole in the new file, and every failure (an
// output that exists, a movie that cannot be read, no output given) or a cancel leaves no new file
// and says so, the completion running exactly once.
#include "platform/media/AssetExportSession.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace asset_export_session_tests {

namespace fs = std::filesystem;
using media::AssetExportSession;

namespace {

class AssetExportSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = foundation::FileSystem::temporaryDirectory() / ("export-" + foundation::UUID::random().string());
        fs::create_directories(folder);
        movie = folder / "movie.mov";
        std::ofstream(movie, std::ios::binary) << std::string(700 * 1024, 'm');  // more than one piece
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the export and waits for its completion; returns how many times it ran.
    int run(const std::shared_ptr<AssetExportSession>& session) {
        std::mutex mutex;
        std::condition_variable done;
        int calls = 0;
        session->exportAsynchronously([&] {
            std::lock_guard lock(mutex);
            ++calls;
            done.notify_all();
        });
        std::unique_lock lock(mutex);
        done.wait_for(lock, std::chrono::seconds(30), [&] { return calls > 0; });
        return calls;
    }

    fs::path folder, movie;
};

TEST_F(AssetExportSessionTest, TheMovieIsCopiedWhole) {
    const auto session = AssetExportSession::make(movie);
    session->outputURL = folder / "out.mov";
    EXPECT_EQ(run(session), 1);
    EXPECT_EQ(session->status(), AssetExportSession::Status::completed);
    EXPECT_TRUE(session->error().empty());
    EXPECT_EQ(fs::file_size(folder / "out.mov"), fs::file_size(movie));
}

TEST_F(AssetExportSessionTest, FailuresAndCancelsLeaveNoNewFileAndSaySo) {
    std::ofstream(folder / "taken.mov") << "someone else's";
    const struct {
        const char* what;
        fs::path source;
        fs::path output;
        bool cancel;
        AssetExportSession::Status status;
    } cases[] = {
        {"an output that exists", movie, folder / "taken.mov", false, AssetExportSession::Status::failed},
        {"a movie that is gone", folder / "gone.mov", folder / "a.mov", false, AssetExportSession::Status::failed},
        {"no output", movie, {}, false, AssetExportSession::Status::failed},
        {"cancelled before it starts", movie, folder / "b.mov", true, AssetExportSession::Status::cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto session = AssetExportSession::make(c.source);
        session->outputURL = c.output;
        if (c.cancel) session->cancelExport();
        EXPECT_EQ(run(session), 1);
        EXPECT_EQ(session->status(), c.status);
        EXPECT_EQ(session->error().empty(), c.status != AssetExportSession::Status::failed);
    }
    EXPECT_EQ(fs::file_size(folder / "taken.mov"), std::string("someone else's").size()) << "the existing file is untouched";
    EXPECT_FALSE(fs::exists(folder / "a.mov"));
    EXPECT_FALSE(fs::exists(folder / "b.mov"));
}

}  // namespace

}  // namespace asset_export_session_tests
