/*
 * Keeps a stack of open transaction levels and runs their completion blocks. Setters write to the
 * innermost level, while getters search from it outwards and fall back to a default. An added
 * animation is counted in the group of every open level, and the groups outlive their levels, so a
 * block can wait for animations long after the commit. The first change of a turn schedules
 * endTurn(), which advances the turn count and commits the implicit level. All of it is one
 * unlocked global state.
 */
#include "platform/layers/Transaction.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/RunLoop.h"

#include <cmath>
#include <utility>

namespace layers {

// What one transaction level waits for before its completion block runs.
class Transaction::Group {
public:
    int pending = 0;
    bool committed = false;
    bool done = false;
    std::function<void()> completion;

    // Runs the completion once the level is committed and nothing is pending.
    void finishIfIdle() {
        if (done || !committed || pending > 0) return;
        done = true;
        // The block is moved out and done is set before the call, so a block that leads back here
        // cannot run twice.
        auto block = std::move(completion);
        completion = nullptr;
        if (block) block();
    }
};

namespace transaction {

struct Level {
    bool implicit = false;
    std::optional<bool> disableActions;
    std::optional<double> duration;
    // The outer optional tells whether the level sets a function at all, the inner one may say
    // "none". A level set to nullopt therefore ends the search and hides the function of an outer
    // level.
    std::optional<std::optional<MediaTimingFunction>> timingFunction;
    std::shared_ptr<Transaction::Group> group = std::make_shared<Transaction::Group>();
};

struct State {
    std::vector<Level> levels;  // the implicit level, when open, is the first
    std::uint64_t turn = 0;
    // Alive while the end-of-turn block is scheduled; it dies with the block, whether the block
    // ran or was dropped (the clock drops scheduled work when it is reset).
    std::weak_ptr<int> turnEnd;
};

State& state() {
    static dispatch::NoDestructor<State> instance;
    return instance.get();
}

void commitGroup(const std::shared_ptr<Transaction::Group>& group) {
    group->committed = true;
    // With animations pending, the last animationStopped() runs the completion instead.
    if (group->pending > 0 || group->done) return;
    if (!group->completion) {
        group->done = true;
        return;
    }
    // Nothing to wait for: the completion runs on the next turn.
    dispatch::RunLoop::main().perform([group] { group->finishIfIdle(); });
}

void commitImplicit() {
    auto& levels = state().levels;
    if (levels.empty() || !levels.front().implicit) return;
    // The group is copied first, as erasing the level drops the level's own reference. Explicit
    // levels opened inside the implicit one stay open.
    auto group = levels.front().group;
    levels.erase(levels.begin());
    commitGroup(group);
}

void endTurn() {
    // Reset before anything else, so that a change from here on schedules a block for the next
    // turn.
    state().turnEnd.reset();
    ++state().turn;
    commitImplicit();
}

Level& innermost() {
    // Makes sure a level exists, opening the implicit one if needed; back() on an empty vector
    // would be undefined.
    Transaction::noteChange();
    return state().levels.back();
}

}  // namespace transaction

void Transaction::begin() { transaction::state().levels.push_back(transaction::Level{}); }

void Transaction::commit() {
    auto& levels = transaction::state().levels;
    if (levels.empty() || levels.back().implicit) return;
    auto group = levels.back().group;
    levels.pop_back();
    transaction::commitGroup(group);
}

void Transaction::flush() {
    if (transaction::state().levels.empty() || !transaction::state().levels.front().implicit) return;
    // The end-of-turn block stays scheduled: changes after a flush open a new implicit level,
    // which that block commits.
    ++transaction::state().turn;
    transaction::commitImplicit();
}

bool Transaction::disableActions() {
    const auto& levels = transaction::state().levels;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->disableActions) return *it->disableActions;
    return false;
}

void Transaction::setDisableActions(bool disable) { transaction::innermost().disableActions = disable; }

double Transaction::animationDuration() {
    const auto& levels = transaction::state().levels;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->duration) return *it->duration;
    return 0.25;
}

void Transaction::setAnimationDuration(double seconds) {
    // A negative or non-finite duration would make animations that never end or run backwards.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    transaction::innermost().duration = seconds;
}

std::optional<MediaTimingFunction> Transaction::animationTimingFunction() {
    const auto& levels = transaction::state().levels;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->timingFunction) return *it->timingFunction;
    return std::nullopt;
}

void Transaction::setAnimationTimingFunction(std::optional<MediaTimingFunction> function) {
    transaction::innermost().timingFunction = function;
}

void Transaction::setCompletionBlock(std::function<void()> block) {
    transaction::innermost().group->completion = std::move(block);
}

std::vector<std::shared_ptr<Transaction::Group>> Transaction::registerAnimation() {
    // Comes first so that an animation added outside any transaction still has an implicit level
    // to be counted in.
    noteChange();
    std::vector<std::shared_ptr<Group>> groups;
    for (auto& level : transaction::state().levels) {
        ++level.group->pending;
        groups.push_back(level.group);
    }
    return groups;
}

void Transaction::animationStopped(const std::vector<std::shared_ptr<Group>>& groups) {
    for (const auto& group : groups) {
        if (group->pending > 0) --group->pending;
        // Does nothing until the level is committed. The groups come outermost first, so
        // completions that fall due together run in that order.
        group->finishIfIdle();
    }
}

void Transaction::noteChange() {
    auto& s = transaction::state();
    if (s.turnEnd.expired()) {
        // The block holds the lasting reference to the token, so one block at most is scheduled at
        // a time.
        auto token = std::make_shared<int>(0);
        s.turnEnd = token;
        dispatch::RunLoop::main().perform([token] { transaction::endTurn(); });
    }
    if (s.levels.empty()) {
        transaction::Level level;
        level.implicit = true;
        s.levels.push_back(std::move(level));
    }
}

std::uint64_t Transaction::turn() { return transaction::state().turn; }

int Transaction::depth() {
    int count = 0;
    for (const auto& level : transaction::state().levels)
        if (!level.implicit) ++count;
    return count;
}

}  // namespace layers
