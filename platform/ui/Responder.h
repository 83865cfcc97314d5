// The base of everything that takes part in event handling: views, view controllers, windows and
// the application. A responder passes what it does not handle to its next responder (a view's
// view controller or superview, a controller's parent, the window, the application).
#pragma once

#include <memory>
#include <vector>

namespace ui {

class Event;
class KeyCommand;
class Touch;

using TouchSet = std::vector<std::shared_ptr<Touch>>;

class Responder : public std::enable_shared_from_this<Responder> {
public:
    Responder() = default;
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // First responder: the responder that key commands reach first. There is one per process.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Returns whether this responder is now the first responder.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();

    // Touches. The defaults hand the touches on to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // The key commands this responder answers; the key window searches the responder chain.
    virtual std::vector<std::shared_ptr<KeyCommand>> keyCommands() const { return {}; }
};

}  // namespace ui
