/*
 * Starts a yes-or-no parameter without a user choice, so value() answers the default until
 * setValue().
 */
#include "platform/intents/BoolParameter.h"

#include <utility>

namespace intents {

BoolParameter::BoolParameter(std::string title, std::optional<std::string> description, std::optional<bool> defaultValue)
    : title_(std::move(title)), description_(std::move(description)), defaultValue_(defaultValue) {}

}  // namespace intents
