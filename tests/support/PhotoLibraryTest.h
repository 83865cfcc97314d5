#pragma once
// A test with a photo library of its own: a fresh data folder under the temporary directory, the
// shared library made anew in it with full access, and all of it gone after the test. Fixtures
// that need more set up call the base's SetUp first.

#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "tests/support/LibraryFolderTest.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class PhotoLibraryTest : public LibraryFolderTest {
protected:
    void SetUp() override {
        LibraryFolderTest::SetUp();
        library = photos::Library::shared();
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    }

    // A photo of one still saved to the library, as it reads back.
    photos::Asset saveStill(const foundation::Bytes& still) {
        std::string id;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, still);
            id = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome) << (outcome ? "" : outcome.error());
        return *library->fetchAsset(id);
    }
};

}  // namespace test_support
