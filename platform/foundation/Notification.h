// A named message with an optional sending object and a dictionary of extra information.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <type_traits>

#include "platform/foundation/Value.h"

namespace foundation {

class Notification {
public:
    explicit Notification(std::string name, ValueDictionary userInfo = {});

    template <class T>
    Notification(std::string name, std::shared_ptr<T> object, ValueDictionary userInfo = {})
        : Notification(std::move(name), std::move(userInfo)) {
        if (object) {
            objectType_ = std::type_index(typeid(std::remove_cv_t<T>));
            object_ = std::const_pointer_cast<std::remove_cv_t<T>>(std::move(object));
        }
    }

    const std::string& name() const { return name_; }
    const ValueDictionary& userInfo() const { return userInfo_; }

    // The object as the type it was posted with, or nullptr when there is none or it has
    // another type.
    template <class T>
    std::shared_ptr<T> object() const {
        if (!object_ || objectType_ != std::type_index(typeid(std::remove_cv_t<T>))) return nullptr;
        return std::static_pointer_cast<T>(object_);
    }

    // The object's address, for comparing identity; nullptr when there is no object.
    const void* objectIdentity() const { return object_.get(); }

private:
    std::string name_;
    std::shared_ptr<void> object_;
    std::type_index objectType_ = std::type_index(typeid(void));
    ValueDictionary userInfo_;
};

}  // namespace foundation
