#pragma once
// A test with a photo library of its own: a fresh data folder under the temporary directory, the
// shared library made anew in it with full access, and all of it gone after the test. Fixtures
// that need more set up call the base's SetUp first.

#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace test_support {

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = foundation::FileSystem::temporaryDirectory() / ("library-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        photos::Library::resetShared();
        library = photos::Library::shared();
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    }

    void TearDown() override {
        library.reset();
        photos::Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A photo of one still saved to the library, as it reads back.
    photos::Asset saveStill(const foundation::Bytes& still) {
        std::string id;
        const auto error = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, still);
            id = request->placeholderLocalIdentifier();
        });
        EXPECT_FALSE(error) << (error ? error->what() : "");
        return *library->fetchAsset(id);
    }

    std::filesystem::path root;
    std::shared_ptr<photos::Library> library;
};

}  // namespace test_support
