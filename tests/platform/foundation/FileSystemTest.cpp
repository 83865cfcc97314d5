#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "platform/foundation/UUID.h"
#include "tests/support/Succeeded.h"

namespace file_system_tests {

using foundation::Bytes;
using foundation::FileSystem;

namespace {

using test_support::succeeded;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = FileSystem::temporaryDirectory() / ("fs-" + foundation::UUID::random().string());
        ASSERT_TRUE(FileSystem::createDirectories(directory_));
    }
    void TearDown() override { (void)FileSystem::remove(directory_); }

    // Only the named files, and no leftover temporary file, are in the directory.
    void expectOnly(const std::vector<std::string>& names) {
        EXPECT_EQ(FileSystem::list(directory_), names);
    }

    // What `write` answers while no file may grow past 1,000 bytes.
    static bool underFileSizeLimit(const std::function<bool()>& write) {
        rlimit saved{};
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 1000;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool answer = write();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        return answer;
    }

    std::filesystem::path directory_;
};

TEST_F(FileSystemTest, WritesReadsAndReplaces) {
    const auto file = directory_ / "settings.json";
    std::string error;
    ASSERT_TRUE(succeeded(FileSystem::writeAtomically(file, std::string_view("first")), error)) << error;
    EXPECT_EQ(FileSystem::readText(file), "first");
    ASSERT_TRUE(FileSystem::writeAtomically(file, Bytes{0, 1, 2, 255}));
    EXPECT_EQ(FileSystem::readBytes(file), (Bytes{0, 1, 2, 255}));
    ASSERT_TRUE(FileSystem::writeAtomically(file, std::string_view("")));
    EXPECT_EQ(FileSystem::readBytes(file), Bytes{});
    expectOnly({"settings.json"});

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // A replaced file keeps its permissions.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(FileSystem::writeAtomically(file, std::string_view("again")));
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const auto file = directory_ / "library.db";
    ASSERT_TRUE(FileSystem::writeAtomically(file, std::string_view("intact")));

    // A file size limit makes the write of the new contents fail halfway.
    std::string error;
    const bool written = underFileSizeLimit([&] { return succeeded(FileSystem::writeAtomically(file, Bytes(5000, 'x')), error); });

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("library.db"), std::string::npos) << error;
    EXPECT_EQ(FileSystem::readText(file), "intact");
    expectOnly({"library.db"});
}

// A copy lands whole or not at all: the destination never holds part of the source, and a copy
// cut short (here by a file size limit) leaves the old file and no temporary one.
TEST_F(FileSystemTest, CopiesWholeOrNotAtAll) {
    const auto source = directory_ / "RAW.DNG";
    ASSERT_TRUE(FileSystem::writeAtomically(source, Bytes(5000, 'r')));
    const auto copy = directory_ / "copy.dng";
    std::string error;
    ASSERT_TRUE(succeeded(FileSystem::copyAtomically(source, copy), error)) << error;
    EXPECT_EQ(FileSystem::readBytes(copy), Bytes(5000, 'r'));
    ASSERT_TRUE(FileSystem::writeAtomically(copy, std::string_view("intact")));

    const bool copied = underFileSizeLimit([&] { return succeeded(FileSystem::copyAtomically(source, copy), error); });
    EXPECT_FALSE(copied);
    EXPECT_NE(error.find("copy.dng"), std::string::npos) << error;
    EXPECT_EQ(FileSystem::readText(copy), "intact");

    EXPECT_FALSE(succeeded(FileSystem::copyAtomically(directory_ / "gone.dng", directory_ / "new.dng"), error));
    EXPECT_NE(error.find("gone.dng"), std::string::npos) << error;
    expectOnly({"RAW.DNG", "copy.dng"});
}

// What a write cut short by a kill leaves (its temporary file) goes; nothing else does.
TEST_F(FileSystemTest, UnfinishedWritesAreRemoved) {
    for (const char* name : {".RAW.DNG.tmp-a1B2c3", ".settings.json.tmp-XyZ789", ".hidden", "notes.tmp-abcdef",
                             ".x.tmp-short", "RAW.DNG"}) {
        ASSERT_TRUE(FileSystem::writeAtomically(directory_ / name, std::string_view("x")));
    }
    EXPECT_EQ(FileSystem::removeUnfinishedWrites(directory_), 2);
    expectOnly({".hidden", ".x.tmp-short", "RAW.DNG", "notes.tmp-abcdef"});
    EXPECT_EQ(FileSystem::removeUnfinishedWrites(directory_ / "absent"), 0);
}

TEST_F(FileSystemTest, FailedRenameCleansUp) {
    // The target is a directory, so the final rename fails.
    const auto target = directory_ / "folder";
    ASSERT_TRUE(FileSystem::createDirectories(target / "inner"));
    std::string error;
    EXPECT_FALSE(succeeded(FileSystem::writeAtomically(target, std::string_view("data")), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FileSystem::isDirectory(target / "inner"));
    expectOnly({"folder"});

    // A missing parent directory is reported, not created.
    EXPECT_FALSE(succeeded(FileSystem::writeAtomically(directory_ / "missing" / "file", std::string_view("x")), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(FileSystemTest, ErrorsAreReported) {
    std::string error;
    EXPECT_FALSE(succeeded(FileSystem::readBytes(directory_ / "absent"), error));
    EXPECT_NE(error.find("absent"), std::string::npos);
    EXPECT_FALSE(succeeded(FileSystem::readBytes(directory_), error));
    EXPECT_FALSE(succeeded(FileSystem::remove(directory_ / "absent"), error));
    EXPECT_FALSE(succeeded(FileSystem::list(directory_ / "absent"), error));
    ASSERT_TRUE(FileSystem::writeAtomically(directory_ / "plain", std::string_view("x")));
    EXPECT_FALSE(succeeded(FileSystem::createDirectories(directory_ / "plain" / "sub"), error));
    EXPECT_FALSE(succeeded(FileSystem::move(directory_ / "absent", directory_ / "other"), error));
}

TEST_F(FileSystemTest, DirectoriesListRemoveAndMove) {
    ASSERT_TRUE(FileSystem::createDirectories(directory_ / "b" / "deep"));
    ASSERT_TRUE(FileSystem::createDirectories(directory_ / "b" / "deep"));  // already there
    ASSERT_TRUE(FileSystem::writeAtomically(directory_ / "b" / "deep" / "f", std::string_view("1")));
    ASSERT_TRUE(FileSystem::writeAtomically(directory_ / "a", std::string_view("2")));
    expectOnly({"a", "b"});

    ASSERT_TRUE(FileSystem::move(directory_ / "a", directory_ / "a.corrupt"));
    expectOnly({"a.corrupt", "b"});
    ASSERT_TRUE(FileSystem::remove(directory_ / "b"));
    EXPECT_FALSE(FileSystem::exists(directory_ / "b"));
    expectOnly({"a.corrupt"});
}

TEST(FileSystemTemporaryTest, TemporaryDirectoryIsStableAndOurOwn) {
    const auto first = FileSystem::temporaryDirectory();
    EXPECT_EQ(first, FileSystem::temporaryDirectory());
    EXPECT_TRUE(FileSystem::isDirectory(first));
    EXPECT_NE(first, std::filesystem::temp_directory_path());
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The temporary directories of processes that no longer run are removed; those of running
// processes, and anything else, are left alone.
TEST(FileSystemTemporaryTest, StaleTemporaryDirectoriesAreRemoved) {
    namespace fs = std::filesystem;
    const fs::path base = FileSystem::temporaryDirectory() / "stale-test";
    const auto make = [&](const std::string& name, bool owner) {
        fs::create_directories(base / name);
        EXPECT_TRUE(FileSystem::writeAtomically(base / name / "IMG.tif", std::string(1 << 20, 'x')));
        if (owner) {
            EXPECT_TRUE(FileSystem::writeAtomically(base / name / ".owner", std::string_view()));
        }
    };
    make("orvela-live01", true);
    make("orvela-dead01", true);
    make("orvela-new001", false);
    make("orvela-old001", false);
    make("another-dead", true);
    // Named otherwise than the directories this code makes, though with its prefix.
    make("orvela-e2e-41-Run-1", true);
    make("orvela-old0012", false);
    make("orvela-old.01", false);
    for (const char* name : {"orvela-old001", "orvela-old0012", "orvela-old.01"})
        fs::last_write_time(base / name, fs::file_time_type::clock::now() - std::chrono::hours(48));
    // A running process holds the lock on its directory's owner file.
    const int held = ::open((base / "orvela-live01" / ".owner").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(FileSystem::removeStaleTemporaryDirectories(base), 2);
    EXPECT_TRUE(fs::exists(base / "orvela-live01" / "IMG.tif"));
    EXPECT_FALSE(fs::exists(base / "orvela-dead01"));
    EXPECT_TRUE(fs::exists(base / "orvela-new001"));
    EXPECT_FALSE(fs::exists(base / "orvela-old001"));
    for (const char* name : {"another-dead", "orvela-e2e-41-Run-1", "orvela-old0012", "orvela-old.01"})
        EXPECT_TRUE(fs::exists(base / name / "IMG.tif")) << name;
    ::close(held);
    EXPECT_EQ(FileSystem::removeStaleTemporaryDirectories(base), 1) << "its process has ended";
    // This process's own directory holds its lock.
    const int own = ::open((FileSystem::temporaryDirectory() / ".owner").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    EXPECT_NE(::flock(own, LOCK_EX | LOCK_NB), 0);
    ::close(own);
    fs::remove_all(base);
}

// Processes start side by side, each making its own directory and clearing stale ones: one
// being made is never taken for stale, however the two interleave. (Locks are held by open
// files, so two threads stand for two processes.)
TEST(FileSystemTemporaryTest, ADirectoryBeingMadeIsNeverTakenForStale) {
    namespace fs = std::filesystem;
    const fs::path base = FileSystem::temporaryDirectory() / "race-test";
    fs::create_directories(base);
    std::atomic<bool> making{true};
    std::thread clearing([&] {
        while (making) FileSystem::removeStaleTemporaryDirectories(base);
    });
    std::vector<FileSystem::OwnedDirectory> made;
    for (int i = 0; i < 400; ++i) {
        auto one = FileSystem::makeOwnedDirectory(base);
        ASSERT_TRUE(one) << one.error();
        made.push_back(*one);
    }
    making = false;
    clearing.join();
    int lost = 0;
    for (const auto& one : made) {
        if (one.lock < 0 || !fs::exists(one.path / ".owner")) ++lost;
        if (one.lock >= 0) ::close(one.lock);
    }
    EXPECT_EQ(lost, 0) << "of " << made.size();
    EXPECT_EQ(FileSystem::removeStaleTemporaryDirectories(base), static_cast<int>(made.size())) << "their locks are let go";
    fs::remove_all(base);
}

// What stands at a path, as a test compares it: a regular file's bytes, a link's target, a folder
// or another kind of entry. Links are not followed.
std::string entryAt(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    switch (fs::symlink_status(path, ignored).type()) {
    case fs::file_type::not_found: return "<none>";
    case fs::file_type::regular: return "file " + FileSystem::readText(path).valueOr("<unreadable>");
    case fs::file_type::symlink: return "link " + fs::read_symlink(path, ignored).string();
    case fs::file_type::directory: return "folder";
    default: return "special";
    }
}

// A file written aside and renamed into place replaces only a regular file (or takes a free name):
// a folder, a pipe (standing for a device), and a link wherever it leads are refused with a clear
// error and left as they are. Nothing is written through a link, and no temporary file stays.
TEST_F(FileSystemTest, OnlyARegularFileIsReplaced) {
    namespace fs = std::filesystem;
    const fs::path elsewhere = directory_ / "elsewhere";
    const fs::path source = directory_ / "source";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // Part of the refusal's text, or nothing when the write goes through.
        const char* refusal;
    };
    const Case cases[] = {
        {"a free name", [](const fs::path&) {}, nullptr},
        {"a regular file", [](const fs::path& t) { ASSERT_TRUE(FileSystem::writeAtomically(t, std::string_view("old"))); }, nullptr},
        {"a folder", [](const fs::path& t) { fs::create_directory(t); }, "it is a folder"},
        {"a pipe", [](const fs::path& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to a file", [&](const fs::path& t) { fs::create_symlink(elsewhere / "file.txt", t); }, "symbolic link"},
        {"a link to a folder", [&](const fs::path& t) { fs::create_symlink(elsewhere, t); }, "symbolic link"},
        {"a link to nothing", [&](const fs::path& t) { fs::create_symlink(elsewhere / "none.txt", t); }, "symbolic link"},
    };
    using Writer = std::function<foundation::Result<void>(const fs::path&)>;
    const std::pair<const char*, Writer> writers[] = {
        {"bytes", [](const fs::path& t) { return FileSystem::writeAtomically(t, std::string_view("new")); }},
        {"streamed",
         [](const fs::path& t) {
             return FileSystem::writeAtomically(t, [](int fd) -> foundation::Result<void> {
                 if (::write(fd, "new", 3) != 3) return foundation::fail("short write");
                 return {};
             });
         }},
        {"copied", [&](const fs::path& t) { return FileSystem::copyAtomically(source, t); }},
    };
    ASSERT_TRUE(FileSystem::writeAtomically(source, std::string_view("new")));
    for (const auto& [writerName, write] : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writerName) + ", " + c.name);
            const fs::path folder = directory_ / "targets";
            fs::remove_all(folder);
            fs::remove_all(elsewhere);
            fs::create_directories(folder);
            fs::create_directories(elsewhere);
            ASSERT_TRUE(FileSystem::writeAtomically(elsewhere / "file.txt", std::string_view("not to be touched")));
            const fs::path target = folder / "out.dat";
            c.make(target);
            const std::string before = entryAt(target);

            std::string error;
            const bool written = succeeded(write(target), error);
            EXPECT_EQ(FileSystem::list(elsewhere), std::vector<std::string>{"file.txt"});
            EXPECT_EQ(entryAt(elsewhere / "file.txt"), "file not to be touched");
            EXPECT_EQ(FileSystem::list(folder), std::vector<std::string>{"out.dat"}) << "no temporary file stays";
            if (!c.refusal) {
                EXPECT_TRUE(written) << error;
                EXPECT_EQ(entryAt(target), "file new");
                continue;
            }
            EXPECT_FALSE(written);
            EXPECT_NE(error.find(target.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(entryAt(target), before);
            EXPECT_EQ(FileSystem::replacementRefusal(target), error);
        }
    }
}

// Whatever is not a folder of its own goes aside beside its name, a link as the link itself, and
// a taken name is passed by; a folder and a missing name are left alone.
TEST_F(FileSystemTest, WhatIsNotAFolderOfItsOwnIsSetAside) {
    namespace fs = std::filesystem;
    const fs::path elsewhere = directory_ / "elsewhere";
    ASSERT_TRUE(FileSystem::createDirectories(elsewhere / "inner"));
    fs::create_directory_symlink(elsewhere, directory_ / "linked");
    ASSERT_TRUE(FileSystem::writeAtomically(directory_ / "plain", std::string_view("a file")));
    ASSERT_TRUE(FileSystem::writeAtomically(directory_ / "plain.set-aside", std::string_view("an earlier one")));
    ASSERT_TRUE(FileSystem::createDirectories(directory_ / "folder"));

    EXPECT_EQ(FileSystem::setAsideUnlessFolder(directory_ / "missing").valueOr(directory_), std::nullopt);
    EXPECT_EQ(FileSystem::setAsideUnlessFolder(directory_ / "folder").valueOr(directory_), std::nullopt);
    EXPECT_EQ(FileSystem::setAsideUnlessFolder(directory_ / "linked").valueOr(std::nullopt), directory_ / "linked.set-aside");
    EXPECT_EQ(FileSystem::setAsideUnlessFolder(directory_ / "plain").valueOr(std::nullopt), directory_ / "plain.set-aside-2");

    expectOnly({"elsewhere", "folder", "linked.set-aside", "plain.set-aside", "plain.set-aside-2"});
    EXPECT_EQ(entryAt(directory_ / "linked.set-aside"), "link " + elsewhere.string());
    EXPECT_EQ(FileSystem::list(elsewhere), std::vector<std::string>{"inner"});
    EXPECT_EQ(entryAt(directory_ / "plain.set-aside"), "file an earlier one");
    EXPECT_EQ(entryAt(directory_ / "plain.set-aside-2"), "file a file");
}

}  // namespace

}  // namespace file_system_tests
