#pragma once
// Groups layer changes. Explicit transactions nest between begin() and commit(); outside them an
// implicit transaction collects the changes of the current run loop turn and commits when the
// turn ends (on the next main queue turn). Each transaction level has its own settings:
// disableActions, animationDuration (0.25 s by default, the duration of implicit animations and
// of added animations without one), animationTimingFunction (for implicit animations) and a
// completion block. A setting not made on a level is read from the levels around it.
//
// The completion block runs once every animation added while the transaction was open (in it
// or in transactions nested in it) has finished or been removed, and the transaction has been
// committed; with no such animation, on the main queue turn after the commit. Main thread only.

#include "platform/layers/MediaTimingFunction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace layers {

class Transaction {
public:
    static void begin();
    // Commits the innermost explicit transaction. A commit without a begin is ignored.
    static void commit();
    // Commits the implicit transaction now.
    static void flush();

    static bool disableActions();
    static void setDisableActions(bool disable);
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static std::optional<MediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::optional<MediaTimingFunction> function);
    // Replaces the completion block of the current transaction.
    static void setCompletionBlock(std::function<void()> block);

    // Bookkeeping used by layers.
    class Group;
    // Every open transaction level (innermost last) starts waiting for one more animation; the
    // returned groups are released (animationStopped) when it stops.
    static std::vector<std::shared_ptr<Group>> registerAnimation();
    static void animationStopped(const std::vector<std::shared_ptr<Group>>& groups);
    // Opens the implicit transaction when none is open (so the turn has a commit).
    static void noteChange();
    // The count of run loop turns that have committed an implicit transaction; a layer made
    // during turn n has not been shown until the count passes n.
    static std::uint64_t turn();
    // Depth of explicit transactions (0 outside begin/commit).
    static int depth();
};

}  // namespace layers
