#pragma once
// The watch paired with the device, as the host drives it: a message the watch sends arrives
// here and goes to every registered receiver (the application's watch session, once it has
// one). Every message is recorded, received or not. Thread-safe; receivers run on the sending
// thread, outside the registry's lock.

#include "platform/foundation/ValueDictionary.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace device {

class PairedWatch {
public:
    using Receiver = std::function<void(const foundation::ValueDictionary& message)>;

    // Returns an id for removeReceiver().
    static std::uint64_t addReceiver(Receiver receiver);
    static void removeReceiver(std::uint64_t id);

    // Sends a message from the watch: every receiver gets it, oldest first. Returns how many did.
    static std::size_t send(const foundation::ValueDictionary& message);

    // Every message sent so far, in order.
    static std::vector<foundation::ValueDictionary> sentMessages();
    // Forgets the receivers and the messages.
    static void reset();
};

}  // namespace device
