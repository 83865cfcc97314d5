#pragma once
// A system library opened on first use rather than linked. A linked library is loaded, with every
// library it depends on, at every process start, and the loader's symbol lookups grow with the
// number loaded; one that most runs never call is opened here when first called instead. The
// functions a program calls stay its own forwarders, declared by the library's headers, which find
// the real ones through this.

#include <mutex>
#include <string>

namespace foundation {

class SharedLibrary {
public:
    // `soname`: the name the loader finds the library by; `loss`: what the log says is lost when
    // the library or a function of it cannot be reached ("Movies unavailable").
    SharedLibrary(std::string soname, std::string loss);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The library's handle, opened by the first call (once, safely from any thread, its symbols
    // kept to itself), or null when it cannot be opened, the reason logged once.
    void* handle() const;
    // Why the library cannot be opened, or empty when it can. The text stays put for the life of
    // this object.
    const std::string& problem() const;
    // The function `name` of the library (or of one it depends on), or null when it cannot be
    // found, the reason logged once. `self` is the forwarder standing for it, never returned.
    template <typename Function>
    Function find(const char* name, Function self) const {
        return reinterpret_cast<Function>(address(name, reinterpret_cast<void*>(self)));
    }

private:
    void* address(const char* name, const void* self) const;

    const std::string soname_;
    const std::string loss_;
    mutable std::once_flag opened_;
    // Written once, under opened_.
    mutable void* handle_ = nullptr;
    mutable std::string problem_;
};

}  // namespace foundation
