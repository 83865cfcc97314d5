// A serial queue on a thread of its own.
#pragma once

#include "platform/dispatch/Queue.h"

#include <memory>
#include <string>
#include <vector>

namespace dispatch {

class SerialQueue final : public Queue {
public:
    SerialQueue(std::string label, QualityOfService qos);
    ~SerialQueue() override;

    void async(Block block) override;
    bool isCurrent() const override;

    // The labels of the serial queues alive now that have a block queued or running, one entry per
    // such queue. For the host's waits on a condition: a snapshot, stale as soon as it returns.
    static std::vector<std::string> busyLabels();

    // What the queue and its thread share (opaque outside the queue).
    struct State;

private:
    static void work(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace dispatch
