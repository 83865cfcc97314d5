// The main queue: blocks go to the main run loop.
#pragma once

#include "platform/dispatch/Queue.h"

namespace dispatch {

class MainQueue final : public Queue {
public:
    MainQueue();

    void async(Block block) override;
    void after(double delay, Block block) override;
    // On the main thread: runs the work that is already due.
    void wait() override;
    bool isCurrent() const override;

protected:
    void enqueueWaited(Block block) override;
};

}  // namespace dispatch
