/*
 * Keeps track of which change set the running block fills, and gathers the block's creations and
 * removals in the order they are made.
 */
#include "platform/photos/ChangeSet.h"

#include <stdexcept>
#include <utility>

namespace photos {

namespace change_set {

// One per thread: a request made on another thread does not see this block's set.
thread_local ChangeSet* currentChanges = nullptr;

}  // namespace change_set

ChangeSet::Scope::Scope(ChangeSet& changes) : previous_(change_set::currentChanges) {
    change_set::currentChanges = &changes;
}

// Restoring the previous set lets scopes nest.
ChangeSet::Scope::~Scope() { change_set::currentChanges = previous_; }

ChangeSet& ChangeSet::current() {
    if (change_set::currentChanges == nullptr) {
        throw std::logic_error("photo library requests can only be made inside a change block");
    }
    return *change_set::currentChanges;
}

void ChangeSet::addCreation(std::shared_ptr<AssetCreationRequest> request) {
    creations_.push_back(std::move(request));
}

void ChangeSet::addRemoval(std::string localIdentifier) { removals_.push_back(std::move(localIdentifier)); }

void ChangeSet::seal() {
    for (const auto& request : creations_) request->sealed_ = true;
}

}  // namespace photos
