#pragma once
// The requests one change block makes. While a block runs, its change set is the current one of
// the thread running it (the library's queue), which is how the requests find it.

#include "platform/photos/AssetCreationRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace photos {

class ChangeSet {
public:
    // Makes a change set current on this thread for its lifetime.
    class Scope {
    public:
        explicit Scope(ChangeSet& changes);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ChangeSet* previous_;
    };

    ChangeSet() = default;
    ChangeSet(const ChangeSet&) = delete;
    ChangeSet& operator=(const ChangeSet&) = delete;

    // Throws std::logic_error outside a change block.
    static ChangeSet& current();

    void addCreation(std::shared_ptr<AssetCreationRequest> request);
    void addRemoval(std::string localIdentifier);
    // Ends the block: its requests can no longer be changed.
    void seal();

    const std::vector<std::shared_ptr<AssetCreationRequest>>& creations() const { return creations_; }
    const std::vector<std::string>& removals() const { return removals_; }
    bool empty() const { return creations_.empty() && removals_.empty(); }

private:
    std::vector<std::shared_ptr<AssetCreationRequest>> creations_;
    std::vector<std::string> removals_;
};

}  // namespace photos
