// A pointer (trackpad, mouse) interaction on a view: it records its delegate, which would be
// asked for the pointer's style over the view and told when the pointer enters and leaves. This
// device has no pointer, so nothing ever asks or tells; the record lets code written for devices
// that have one run unchanged.
#pragma once

#include <memory>

namespace ui {

class PointerInteraction;
class View;

// What a pointer interaction's delegate answers; nothing calls it here.
class PointerInteractionDelegate {
public:
    virtual ~PointerInteractionDelegate() = default;
    virtual void pointerInteractionWillEnter(PointerInteraction& interaction) {}
    virtual void pointerInteractionWillExit(PointerInteraction& interaction) {}
};

class PointerInteraction {
public:
    explicit PointerInteraction(const std::shared_ptr<PointerInteractionDelegate>& delegate = nullptr);
    static std::shared_ptr<PointerInteraction> make(const std::shared_ptr<PointerInteractionDelegate>& delegate = nullptr);

    // Held weakly: a view is often its own interaction's delegate.
    std::shared_ptr<PointerInteractionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PointerInteractionDelegate>& delegate) { delegate_ = delegate; }

    // The view the interaction was added to (set by whoever adds it).
    std::shared_ptr<View> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }

private:
    std::weak_ptr<PointerInteractionDelegate> delegate_;
    std::weak_ptr<View> view_;
};

}  // namespace ui
