// Delivers notifications by name to the observers that asked for them.
//
// Posting is synchronous: every matching observer runs on the posting thread before post returns,
// in the order the observers were added. Adding, removing and posting are thread-safe, and may be
// done from inside an observer. An observer removed during a delivery is not called afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Notification.h"
#include "platform/foundation/ObserverList.h"
#include "platform/foundation/ObserverToken.h"

namespace foundation {

class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre.
    static std::shared_ptr<NotificationCenter> defaultCenter();

    // Observes notifications with the name, or every notification when the name is empty.
    ObserverToken addObserver(std::string name, Block block);

    // Observes only the notifications that the given object posts. The object is not kept alive;
    // once it is gone the observer matches nothing.
    template <class T>
    ObserverToken addObserver(std::string name, const std::shared_ptr<T>& object, Block block) {
        return addFiltered(std::move(name), std::weak_ptr<const void>(object), std::move(block));
    }

    // Returns false when the token names no observer of this centre.
    bool removeObserver(ObserverToken token);

    void post(const Notification& notification) const;
    void post(std::string name, ValueDictionary userInfo = {}) const;
    template <class T>
    void post(std::string name, std::shared_ptr<T> object, ValueDictionary userInfo = {}) const {
        post(Notification(std::move(name), std::move(object), std::move(userInfo)));
    }

private:
    ObserverToken addFiltered(std::string name, std::weak_ptr<const void> object, Block block);

    ObserverList<Notification> observers_;
};

}  // namespace foundation
