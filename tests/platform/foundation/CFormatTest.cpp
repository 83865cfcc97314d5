#include "platform/foundation/CFormat.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <thread>

#include "platform/foundation/FileSystem.h"

namespace c_format_tests {

using foundation::CFormat;

namespace {

// Switches the process to a German locale, whose decimal separator is a comma. When the machine
// has no such locale installed, one is compiled from the system's locale sources into this
// process's temporary directory, in the Latin-1 character set: its separators are the same, and
// it compiles in a third of the time of the whole of Unicode. Returns false when neither is possible.
bool useGermanProcessLocale() {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
    const auto directory = foundation::FileSystem::temporaryDirectory() / "locales";
    if (!foundation::FileSystem::exists("/usr/share/i18n/locales/de_DE") ||
        ::access("/usr/bin/localedef", X_OK) != 0 ||
        !foundation::FileSystem::createDirectories(directory)) {
        return false;
    }
    const std::string command = "/usr/bin/localedef -i de_DE -f ISO-8859-1 '" +
                                (directory / "de_DE.ISO-8859-1").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    ::setenv("LOCPATH", directory.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.ISO-8859-1") != nullptr;
}

std::string plainSnprintf(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

class CFormatTest : public ::testing::Test {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CFormatTest, IgnoresTheProcessLocale) {
    if (!useGermanProcessLocale()) {
        GTEST_SKIP() << "no de_DE locale on this machine (install the locales package and "
                        "generate de_DE.UTF-8) and none could be compiled";
    }
    // The process locale is in force for plain printf...
    ASSERT_EQ(plainSnprintf(2.5), "2,5");
    // ...but not for CFormat, on this thread or any other.
    EXPECT_EQ(CFormat::format("%.1f", 2.5), "2.5");
    EXPECT_EQ(CFormat::format("%g|%e|%d", 1234.5, 0.25, 1234567), "1234.5|2.500000e-01|1234567");
    std::string fromThread;
    std::thread([&] { fromThread = CFormat::format("%.2f", 0.5); }).join();
    EXPECT_EQ(fromThread, "0.50");
    // And the locale is back in force afterwards.
    EXPECT_EQ(plainSnprintf(2.5), "2,5");
}

TEST_F(CFormatTest, FormatsAnyLength) {
    EXPECT_EQ(CFormat::format("%s", ""), "");
    EXPECT_EQ(CFormat::format("%d%%", 50), "50%");
    const std::string longText(10000, 'x');
    const std::string formatted = CFormat::format("<%s|%05d>", longText.c_str(), 42);
    EXPECT_EQ(formatted.size(), longText.size() + 8);
    EXPECT_EQ(formatted.substr(formatted.size() - 7), "|00042>");
    // Exactly at the size of the internal first buffer, and one past it.
    EXPECT_EQ(CFormat::format("%s", std::string(255, 'a').c_str()).size(), 255u);
    EXPECT_EQ(CFormat::format("%s", std::string(256, 'a').c_str()).size(), 256u);
    // Embedded text with percent signs is data, not format.
    EXPECT_EQ(CFormat::format("%s", "100% sure"), "100% sure");
}

}  // namespace

}  // namespace c_format_tests
