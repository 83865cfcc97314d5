/*
 * Builds a notification without a sender; the header's templated constructor delegates here.
 */
#include "platform/foundation/Notification.h"

namespace foundation {

Notification::Notification(std::string name, ValueDictionary userInfo)
    : name_(std::move(name)), userInfo_(std::move(userInfo)) {}

}  // namespace foundation
