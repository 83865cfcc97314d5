// A serial queue on a thread of its own.
#pragma once

#include "platform/dispatch/Queue.h"

#include <memory>
#include <thread>

namespace dispatch {

class SerialQueue final : public Queue {
public:
    SerialQueue(std::string label, QualityOfService qos);
    ~SerialQueue() override;

    void async(Block block) override;
    bool isCurrent() const override;

private:
    struct State;
    static void work(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace dispatch
