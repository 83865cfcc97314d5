#pragma once
// A capture session: the inputs it takes frames from and the outputs it delivers them to.
// Thread-safe; the application changes it on its session queue.

#include "platform/capture/Input.h"
#include "platform/capture/Output.h"

#include <memory>
#include <mutex>
#include <vector>

namespace capture {

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::vector<std::shared_ptr<Input>> inputs() const;
    std::vector<std::shared_ptr<Output>> outputs() const;

    // An input or output can be added once; a null one never.
    bool canAddInput(const std::shared_ptr<Input>& input) const;
    // Returns whether it was added.
    bool addInput(std::shared_ptr<Input> input);
    void removeInput(const std::shared_ptr<Input>& input);
    bool canAddOutput(const std::shared_ptr<Output>& output) const;
    bool addOutput(std::shared_ptr<Output> output);
    void removeOutput(const std::shared_ptr<Output>& output);

    bool isRunning() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Input>> inputs_;
    std::vector<std::shared_ptr<Output>> outputs_;
    bool running_ = false;
};

}  // namespace capture
