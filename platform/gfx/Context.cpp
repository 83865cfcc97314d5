/*
 * Keeps the calling thread's current contexts in a thread_local vector of shared pointers: a
 * pushed context is held at least until it is popped, and one thread's stack is invisible to
 * another.
 */
#include "platform/gfx/Context.h"

#include <vector>

namespace gfx {

namespace context {
thread_local std::vector<std::shared_ptr<Context>> contextStack;
}

std::shared_ptr<Context> currentContext() {
    return context::contextStack.empty() ? nullptr : context::contextStack.back();
}

void pushContext(std::shared_ptr<Context> ctx) {
    context::contextStack.push_back(std::move(ctx));
}

void popContext() {
    if (!context::contextStack.empty()) context::contextStack.pop_back();
}

ContextScope::ContextScope(std::shared_ptr<Context> ctx) {
    pushContext(std::move(ctx));
}

ContextScope::~ContextScope() {
    popContext();
}

}  // namespace gfx
