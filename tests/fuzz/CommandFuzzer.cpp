// One line of the command language, as a script or standard input would give it: it is read into
// a command or refused with a message, and a command read back from its own description is the
// same command.
#include "host/Command.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto command = host::Command::parse(line, 1, &error);
    if (!command) return 0;
    if (!error.empty()) std::abort();
    // What was read must be writable and read back.
    std::string again;
    if (!host::Command::parse(command->description(), 1, &again)) std::abort();
    return 0;
}
