#include "platform/layers/Transaction.h"
namespace layers {
class Transaction::Group {};
void Transaction::begin() {}
void Transaction::commit() {}
void Transaction::flush() {}
bool Transaction::disableActions() { return false; }
void Transaction::setDisableActions(bool) {}
double Transaction::animationDuration() { return 0.25; }
void Transaction::setAnimationDuration(double) {}
std::optional<MediaTimingFunction> Transaction::animationTimingFunction() { return std::nullopt; }
void Transaction::setAnimationTimingFunction(std::optional<MediaTimingFunction>) {}
void Transaction::setCompletionBlock(std::function<void()>) {}
std::vector<std::shared_ptr<Transaction::Group>> Transaction::registerAnimation() { return {}; }
void Transaction::animationStopped(const std::vector<std::shared_ptr<Group>>&) {}
void Transaction::noteChange() {}
std::uint64_t Transaction::turn() { return 0; }
int Transaction::depth() { return 0; }
}  // namespace layers
