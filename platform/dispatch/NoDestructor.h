// Holds a process-wide object whose destructor never runs. The queues' threads may still be at
// work while the process exits, and must never meet a destroyed run loop, clock or pool.
#pragma once

#include <new>
#include <utility>

namespace dispatch {

template <typename T>
class NoDestructor {
public:
    template <typename... Args>
    explicit NoDestructor(Args&&... args) {
        // Constructed in place, here rather than through std::construct_at, so that a class can
        // keep its constructor private by befriending NoDestructor.
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }

    NoDestructor(const NoDestructor&) = delete;
    NoDestructor& operator=(const NoDestructor&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    T* operator->() { return &get(); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace dispatch
