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
    const auto command = host::Command::parse(line, 1);
    if (!command || !*command) return 0;
    // What was read must be writable and read back.
    const auto again = host::Command::parse((*command)->description(), 1);
    if (!again || !*again) std::abort();
    return 0;
}
