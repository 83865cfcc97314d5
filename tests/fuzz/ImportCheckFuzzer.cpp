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

namespace import_check_fuzzer {

// This process's file of the input's bytes, in memory where the system offers it, removed when the
// fuzzer ends (it is never freed, so that it outlives the other statics for the removal).
const std::filesystem::path& inputFile() {
    static const std::filesystem::path& file = []() -> const std::filesystem::path& {
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        const std::filesystem::path shared = "/dev/shm";
        const auto folder = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
        const auto* made = new std::filesystem::path(folder / ("import-check-fuzz-" + std::to_string(::getpid())));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(inputFile(), ignored);
        });
        return *made;
    }();
    return file;
}

}  // namespace import_check_fuzzer

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& file = import_check_fuzzer::inputFile();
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
