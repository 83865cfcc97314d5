// Identifies one registered observer, for removing it later. Tokens are unique within the process.
#pragma once

#include <atomic>
#include <cstdint>

namespace foundation {

class ObserverToken {
public:
    // An empty token, which identifies no observer.
    constexpr ObserverToken() = default;

    // A token never handed out before in this process.
    static ObserverToken make() {
        static std::atomic<std::uint64_t> counter{0};
        return ObserverToken(counter.fetch_add(1, std::memory_order_relaxed) + 1);
    }

    constexpr bool isValid() const { return id_ != 0; }
    constexpr std::uint64_t id() const { return id_; }
    constexpr bool operator==(const ObserverToken&) const = default;

private:
    constexpr explicit ObserverToken(std::uint64_t id) : id_(id) {}

    std::uint64_t id_ = 0;
};

}  // namespace foundation
