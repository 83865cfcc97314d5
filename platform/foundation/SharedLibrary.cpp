/*
 * Opens a library when something first asks for it and looks functions up in it by name. Opening
 * happens in handle(), and both problem() and address() go through it, so neither depends on the
 * caller having opened the library before.
 */
#include "platform/foundation/SharedLibrary.h"

#include "platform/foundation/Log.h"

#include <dlfcn.h>

#include <utility>

namespace foundation {

SharedLibrary::SharedLibrary(std::string soname, std::string loss) : soname_(std::move(soname)), loss_(std::move(loss)) {}

void* SharedLibrary::handle() const {
    std::call_once(opened_, [this] {
        handle_ = dlopen(soname_.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handle_) return;
        const char* reason = dlerror();
        problem_ = reason ? reason : soname_ + " cannot be opened";
        logOnce("library." + soname_, loss_ + ": " + problem_);
    });
    return handle_;
}

const std::string& SharedLibrary::problem() const {
    handle();
    return problem_;
}

void* SharedLibrary::address(const char* name, const void* self) const {
    void* const library = handle();
    if (!library) return nullptr;
    void* const found = dlsym(library, name);
    if (!found) {
        const char* reason = dlerror();
        logOnce("library." + soname_ + "." + name, loss_ + ": " + (reason ? reason : name));
        return nullptr;
    }
    // Handing a forwarder its own address would make it call itself without end, so that counts as
    // not found.
    return found == self ? nullptr : found;
}

}  // namespace foundation
