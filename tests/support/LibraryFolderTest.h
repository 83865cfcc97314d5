#pragma once
// A test with a data folder of its own for the photo library: a fresh folder under the temporary
// directory, the shared library forgotten so that the next one made opens there, and all of it gone
// after the test. The library is not opened here: tests that open it keep it in `library`.

#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace test_support {

class LibraryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = foundation::FileSystem::temporaryDirectory() / ("library-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        photos::Library::resetShared();
    }

    void TearDown() override {
        library.reset();
        photos::Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
    std::shared_ptr<photos::Library> library;
};

}  // namespace test_support
