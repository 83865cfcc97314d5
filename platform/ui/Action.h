#pragma once
// One choice of a menu: picking it runs its handler (after the menu has gone). A destructive
// action is shown in red; a disabled one cannot be picked; the state "on" shows a check mark.

#include "platform/ui/MenuElement.h"

#include <functional>
#include <optional>

namespace ui {

class Action : public MenuElement {
public:
    enum class State : int { off = 0, on = 1, mixed = 2 };
    static std::optional<State> stateFromRaw(int raw);

    struct Attributes {
        bool destructive = false;
        bool disabled = false;
    };

    using Handler = std::function<void(Action& action)>;

    Action(std::string title, std::shared_ptr<Image> image, Handler handler);
    static std::shared_ptr<Action> make(std::string title, std::shared_ptr<Image> image, Handler handler);

    State state() const { return state_; }
    void setState(State state) { state_ = state; }
    const Attributes& attributes() const { return attributes_; }
    void setAttributes(Attributes attributes) { attributes_ = attributes; }

    // Runs the handler (nothing for a disabled action).
    void perform();

private:
    Handler handler_;
    State state_ = State::off;
    Attributes attributes_;
};

}  // namespace ui
