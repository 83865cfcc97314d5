#pragma once
// Turns the main queue one item at a time, the other queues working meanwhile, until a condition
// holds: for work that finishes on threads of its own (the photo library, decoders), whatever the
// machine's load. False after 20 s of the machine's time.

#include "platform/dispatch/RunLoop.h"

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

inline bool runMainUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!dispatch::RunLoop::main().runUntil(condition, 0)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace test_support
