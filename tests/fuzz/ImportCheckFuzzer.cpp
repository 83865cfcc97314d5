// The bytes of a file given to --import: the import's decision is a refusal with its reason or a
// picture or movie that decodes, kept up to where its format ends; it never crashes, hangs or
// allocates without bound on the way.
#include "host/ImportCheck.h"
#include "platform/foundation/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = [] {
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        const std::filesystem::path shared = "/dev/shm";
        const auto folder = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
        return folder / ("import-check-fuzz-" + std::to_string(::getpid()));
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto verdict = host::ImportCheck::check(file);
    if (verdict.refusal) {
        if (verdict.refusal->empty()) std::abort();  // a refusal always says why
    } else if (verdict.length == 0 || verdict.length > size) {
        std::abort();  // what is kept is part of the file, and not nothing
    }
    return 0;
}
