#pragma once
// A value that screens and requests choose and that views show: its one owner. A choice (a
// person's pick, an external request) goes to the chooser, which applies it and writes the value
// through set(); set() is the only write, and every observer is told of it at once, in the order
// they were added.
//
// The main queue owns it: choose(), set() and observe() run there, so observers (views) are told
// there; a step on another queue that decides a value hands the write to the main queue. value()
// may be read from any queue (the capture requests read it on the session queue).

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class Value>
class ObservedChoice {
public:
    using Observer = std::function<void(Value value, bool animated)>;
    using Chooser = std::function<void(Value value)>;

    explicit ObservedChoice(Value initial) : value_(initial) {}
    ObservedChoice(const ObservedChoice&) = delete;
    ObservedChoice& operator=(const ObservedChoice&) = delete;
    virtual ~ObservedChoice() = default;

    Value value() const { return value_.load(); }

    // The one write: the value becomes `value` (as normalise() has it) and the observers are told,
    // also when it was that already (a view shows it again).
    void set(Value value, bool animated = false) {
        store(normalise(value));
        const auto observers = observers_;
        for (const auto& weak : observers) {
            if (const auto observer = weak.lock()) (*observer)(value_.load(), animated);
        }
        std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    }

    // A choice: the chooser applies it; without one the value is set.
    void choose(Value value) {
        if (chooser_) {
            chooser_(normalise(value));
        } else {
            set(value, true);
        }
    }
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // The observer is told of each set() while the returned token is held.
    [[nodiscard]] std::shared_ptr<const void> observe(Observer observer) {
        auto held = std::make_shared<Observer>(std::move(observer));
        observers_.push_back(held);
        return held;
    }

protected:
    void store(Value value) { value_.store(value); }
    // What a value becomes when it is stored; the value itself unless a model has a rule.
    virtual Value normalise(Value value) const { return value; }

private:
    std::atomic<Value> value_;
    Chooser chooser_;
    std::vector<std::weak_ptr<Observer>> observers_;
};
