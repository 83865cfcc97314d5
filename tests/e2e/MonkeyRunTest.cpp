// A seeded random user over every screen the camera leads to, settings included: taps on what it
// finds, drags, holds, pinches, turns, keys, buttons and trips to the background. The run must
// end well, without a request the screens dropped (a presentation refused because another is up
// or a transition runs), a grid update that did not add up, or a camera write refused for want
// of its lock; and the library must match its files afterwards.
#include "platform/device/DeviceStorage.h"
#include "platform/imaging/ImageSource.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The warnings of requests lost on the way.
const std::vector<std::string> kDroppedRequests = {
    "already presents another",
    "a transition is under way",
    "invalid batch update",
    "not locked for configuration",
};

struct LibraryCheck {
    std::size_t assets = 0;
    std::set<std::string> assetIdentifiers;
    std::set<std::string> folders;
    std::vector<std::string> unreadable;
};

LibraryCheck checkLibrary(const fs::path& data) {
    LibraryCheck check;
    device::DeviceStorage::setDataFolder(data);
    photos::Library::resetShared();
    const auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    for (const auto& asset : library->fetchAssets()) {
        ++check.assets;
        // The folder takes the identifier's first part (before "/L0/001").
        const std::string& identifier = asset.localIdentifier();
        check.assetIdentifiers.insert(identifier.substr(0, identifier.find('/')));
        for (const auto& resource : asset.resources()) {
            foundation::Bytes bytes;
            std::string error;
            try {
                bytes = library->resourceData(resource);
            } catch (const std::exception& e) {
                error = e.what();
            }
            const auto source = bytes.empty() ? nullptr : imaging::ImageSource::create(bytes, &error);
            const bool isPicture = resource.type() == photos::ResourceType::photo ||
                                   resource.type() == photos::ResourceType::alternatePhoto;
            if (bytes.empty() || (isPicture && (!source || source->count() == 0)))
                check.unreadable.push_back(asset.localIdentifier() + " " + resource.originalFilename() + ": " + error);
        }
    }
    photos::Library::resetShared();
    device::DeviceStorage::setDataFolder({});
    // Each asset's files live in a folder named after it, under a folder of its first two letters.
    std::error_code ignored;
    for (const auto& bucket : fs::directory_iterator(data / "photos" / "originals", ignored))
        for (const auto& folder : fs::directory_iterator(bucket.path(), ignored))
            check.folders.insert(folder.path().filename().string());
    return check;
}

class MonkeyRun : public e2e::OrvelaScriptTest, public ::testing::WithParamInterface<int> {};

TEST_P(MonkeyRun, NoRequestIsDroppedAndTheLibraryMatchesItsFiles) {
    const int seed = GetParam();
    const auto result = run("monkey", "wait-until camera-ready 120\nmonkey " + std::to_string(seed) +
                                          " 250\nwait-until idle 300\ndump " + at("end.txt") + "\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const auto& warning : kDroppedRequests)
        EXPECT_EQ(result.errors.find(warning), std::string::npos) << warning << "\n" << result.errors;
    const auto check = checkLibrary(home.path / "data");
    EXPECT_EQ(check.assetIdentifiers, check.folders) << "every asset has its folder, and no folder is left over";
    EXPECT_TRUE(check.unreadable.empty()) << ::testing::PrintToString(check.unreadable);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(20261214, 40));

}  // namespace
