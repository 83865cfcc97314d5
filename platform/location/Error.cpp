/*
 * Gives a location failure its readable sentence: an Error built without a message takes the
 * default one for its code.
 */
#include "platform/location/Error.h"

#include <utility>

namespace location {

namespace error {

std::string defaultMessage(ErrorCode code) {
    switch (code) {
    case ErrorCode::locationUnknown: return "The location is not known at the moment.";
    case ErrorCode::denied: return "Access to the location was denied.";
    case ErrorCode::network: return "The location service could not reach the network.";
    case ErrorCode::headingFailure: return "The heading could not be determined.";
    case ErrorCode::geocodeFoundNoResult: return "No place is known near the position.";
    }
    // Reached by a value cast to ErrorCode that matches no enumerator, so the text is not empty
    // even then.
    return "The location service failed.";
}

}  // namespace error

Error::Error(ErrorCode code, std::string message)
    : code_(code), message_(message.empty() ? error::defaultMessage(code) : std::move(message)) {}

}  // namespace location
