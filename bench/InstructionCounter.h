#pragma once
// Counts the instructions the process retires in user space, on every thread it has when counting
// starts and on the threads those start meanwhile: the processor's own counter (perf_event_open)
// where the kernel allows it; under callgrind (valgrind --tool=callgrind), the simulated CPU's
// count of the same span, which callgrind writes to a file the counter reads back and removes.
// Elsewhere there is no count.

#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

class InstructionCounter {
public:
    enum class Source { none, processorCounter, callgrind };

    // How this process counts, found once.
    static Source source();
    static const char* sourceName(Source source);

    InstructionCounter() = default;
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    // Begins a span (a span begun earlier is dropped).
    void start();
    // The instructions since start(), or nothing where the machine cannot count them.
    std::optional<std::uint64_t> stop();

private:
    void closeAll();

    std::vector<int> descriptors_;
    bool started_ = false;
};

}  // namespace bench
