#pragma once
// The GPS metadata part's own state: the dictionary the capture requests tag photos with and the
// location manager's delegate. The controller owns one; only the GPS metadata part reaches it.

#include "platform/foundation/ValueDictionary.h"

#include <memory>
#include <mutex>

namespace location {
class LocationManagerDelegate;
}

class LocationMetadata {
public:
    LocationMetadata();
    ~LocationMetadata();
    LocationMetadata(const LocationMetadata&) = delete;
    LocationMetadata& operator=(const LocationMetadata&) = delete;

    // Written on the main queue, copied by the capture requests on the session queue; both under
    // gpsDictionaryMutex.
    foundation::ValueDictionary gpsDictionary;
    std::mutex gpsDictionaryMutex;
    // Hands the location manager's reports to the controller.
    std::shared_ptr<location::LocationManagerDelegate> gpsLocationDelegate;  // main
};
