#include "platform/gfx/Context.h"

#include <vector>

namespace gfx {

namespace {
thread_local std::vector<std::shared_ptr<Context>> contextStack;
}

std::shared_ptr<Context> currentContext() {
    return contextStack.empty() ? nullptr : contextStack.back();
}

void pushContext(std::shared_ptr<Context> ctx) {
    contextStack.push_back(std::move(ctx));
}

void popContext() {
    if (!contextStack.empty()) contextStack.pop_back();
}

ContextScope::ContextScope(std::shared_ptr<Context> ctx) {
    pushContext(std::move(ctx));
}

ContextScope::~ContextScope() {
    popContext();
}

}  // namespace gfx
