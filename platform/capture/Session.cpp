#include "platform/capture/Session.h"

#include <algorithm>

namespace capture {

namespace {

template <typename T>
bool contains(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
void erase(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

std::vector<std::shared_ptr<Input>> Session::inputs() const {
    std::lock_guard lock(mutex_);
    return inputs_;
}

std::vector<std::shared_ptr<Output>> Session::outputs() const {
    std::lock_guard lock(mutex_);
    return outputs_;
}

bool Session::canAddInput(const std::shared_ptr<Input>& input) const {
    std::lock_guard lock(mutex_);
    return input && !contains(inputs_, input);
}

bool Session::addInput(std::shared_ptr<Input> input) {
    std::lock_guard lock(mutex_);
    if (!input || contains(inputs_, input)) return false;
    inputs_.push_back(std::move(input));
    return true;
}

void Session::removeInput(const std::shared_ptr<Input>& input) {
    std::lock_guard lock(mutex_);
    erase(inputs_, input);
}

bool Session::canAddOutput(const std::shared_ptr<Output>& output) const {
    std::lock_guard lock(mutex_);
    return output && !contains(outputs_, output);
}

bool Session::addOutput(std::shared_ptr<Output> output) {
    std::lock_guard lock(mutex_);
    if (!output || contains(outputs_, output)) return false;
    outputs_.push_back(std::move(output));
    return true;
}

void Session::removeOutput(const std::shared_ptr<Output>& output) {
    std::lock_guard lock(mutex_);
    erase(outputs_, output);
}

bool Session::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace capture
