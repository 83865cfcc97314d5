#pragma once
// The C library's heap as the process uses it: how many heaps its threads share, and giving the
// free pages of all of them back to the system.

namespace foundation {

class ProcessHeap {
public:
    // Lets the process's threads share at most `kArenas` heaps. Each heap keeps its free top
    // mapped, and only the first can be trimmed from outside; the encoders' worker threads, made
    // anew for every picture, would otherwise each take a heap of their own and leave it holding
    // megabytes after a burst. Before any thread starts: heaps already made stay.
    static void limitArenas();

    // Gives the free pages of every heap back to the system (freed blocks stay mapped until then).
    static void handBackFreePages();

    static constexpr int kArenas = 2;
};

}  // namespace foundation
