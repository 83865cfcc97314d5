#pragma once
// The requests one change block makes. While a block runs, its change set is the current one of
// the thread running it (the library's queue), which is how the requests find it.

#include "platform/photos/AssetCreationRequest.h"

#include <memory>
#include <string>
#include <utility>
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

    // Albums and folders made, assets added to albums and favourite flags set by the block.
    struct CollectionCreation {
        std::string localIdentifier;
        std::string title;
        int kind = 1;  // 1 album, 2 folder
        std::string parent;
    };
    void addCollectionCreation(CollectionCreation creation) { collectionCreations_.push_back(std::move(creation)); }
    void addToAlbum(std::string album, std::string asset) { albumAdditions_.emplace_back(std::move(album), std::move(asset)); }
    void addFavorite(std::string asset, bool favorite) { favorites_.emplace_back(std::move(asset), favorite); }
    const std::vector<CollectionCreation>& collectionCreations() const { return collectionCreations_; }
    const std::vector<std::pair<std::string, std::string>>& albumAdditions() const { return albumAdditions_; }
    const std::vector<std::pair<std::string, bool>>& favorites() const { return favorites_; }
    // Ends the block: its requests can no longer be changed.
    void seal();

    const std::vector<std::shared_ptr<AssetCreationRequest>>& creations() const { return creations_; }
    const std::vector<std::string>& removals() const { return removals_; }
    bool empty() const {
        return creations_.empty() && removals_.empty() && collectionCreations_.empty() && albumAdditions_.empty() &&
               favorites_.empty();
    }

private:
    std::vector<std::shared_ptr<AssetCreationRequest>> creations_;
    std::vector<std::string> removals_;
    std::vector<CollectionCreation> collectionCreations_;
    std::vector<std::pair<std::string, std::string>> albumAdditions_;
    std::vector<std::pair<std::string, bool>> favorites_;
};

}  // namespace photos
