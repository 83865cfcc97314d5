/*
 * Keeps one process-wide first responder as a weak reference, and passes touches up the chain by
 * recursion through nextResponder() until a responder overrides the method or the chain ends.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Event.h"

namespace ui {

namespace responder {

// Weak, so the slot keeps no responder alive; once the holder is destroyed, lock() gives null
// without the destructor clearing anything.
std::weak_ptr<Responder>& firstResponder() {
    static std::weak_ptr<Responder> responder;
    return responder;
}

}  // namespace responder

Responder::~Responder() = default;

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // The present holder is asked first, and its refusal leaves the slot as it was.
    if (auto current = responder::firstResponder().lock()) {
        if (!current->resignFirstResponder()) return false;
    }
    // Only an object owned by a shared_ptr can be recorded; for any other, weak_from_this() is
    // expired and the call fails.
    auto self = weak_from_this();
    if (self.expired()) return false;
    responder::firstResponder() = self;
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    responder::firstResponder().reset();
    return true;
}

bool Responder::isFirstResponder() const {
    auto current = responder::firstResponder().lock();
    return current && current.get() == this;
}

std::shared_ptr<Responder> Responder::currentFirstResponder() { return responder::firstResponder().lock(); }

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace ui
