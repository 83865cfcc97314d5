#include "platform/foundation/NotificationCenter.h"

namespace foundation {

std::shared_ptr<NotificationCenter> NotificationCenter::defaultCenter() {
    // Never destroyed: a queue still at work while the process exits (a session that is starting)
    // may post to it after the static destructors have begun, and must not find it freed.
    static const auto* center = new std::shared_ptr<NotificationCenter>(std::make_shared<NotificationCenter>());
    return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, Block block) {
    return observers_.add([name = std::move(name), block = std::move(block)](const Notification& n) {
        if (name.empty() || n.name() == name) block(n);
    });
}

ObserverToken NotificationCenter::addFiltered(std::string name, std::weak_ptr<const void> object,
                                              Block block) {
    return observers_.add([name = std::move(name), object = std::move(object),
                           block = std::move(block)](const Notification& n) {
        if (!name.empty() && n.name() != name) return;
        const auto sender = object.lock();
        if (!sender || sender.get() != n.objectIdentity()) return;
        block(n);
    });
}

bool NotificationCenter::removeObserver(ObserverToken token) { return observers_.remove(token); }

void NotificationCenter::post(const Notification& notification) const {
    observers_.notify(notification);
}

void NotificationCenter::post(std::string name, ValueDictionary userInfo) const {
    post(Notification(std::move(name), std::move(userInfo)));
}

}  // namespace foundation
