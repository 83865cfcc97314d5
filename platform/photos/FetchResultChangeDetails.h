#pragma once
// How a fetch result changed with one saved change of the library: which of its entries went,
// which came, which changed in place and which moved, and the fetch result as it is now.
//
// Indexes of removed entries count in the fetch result before the change; inserted and changed
// ones in the fetch result after it. A move goes from an index before to an index after, as a
// batch update of a list applies it after its deletions and insertions. A change that touches
// too many entries is not incremental: the list should reload as a whole.

#include "platform/photos/FetchResult.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace photos {

class FetchResultChangeDetails {
public:
    // Beyond this many touched entries (and half of the longer fetch), a change is not incremental.
    static constexpr std::size_t incrementalChangeLimit = 16;

    // The difference between two fetches of the same query.
    static FetchResultChangeDetails between(FetchResult before, FetchResult after);

    const FetchResult& fetchResultBeforeChanges() const { return before_; }
    const FetchResult& fetchResultAfterChanges() const { return after_; }
    bool hasIncrementalChanges() const { return incremental_; }
    // Sorted ascending.
    const std::vector<std::size_t>& removedIndexes() const { return removed_; }
    const std::vector<std::size_t>& insertedIndexes() const { return inserted_; }
    const std::vector<std::size_t>& changedIndexes() const { return changed_; }
    const std::vector<Asset>& removedObjects() const { return removedObjects_; }
    const std::vector<Asset>& insertedObjects() const { return insertedObjects_; }
    const std::vector<Asset>& changedObjects() const { return changedObjects_; }
    bool hasMoves() const { return !moves_.empty(); }
    // (from index before, to index after), in the order of the fetch after the change.
    const std::vector<std::pair<std::size_t, std::size_t>>& moves() const { return moves_; }

private:
    FetchResult before_;
    FetchResult after_;
    bool incremental_ = true;
    std::vector<std::size_t> removed_, inserted_, changed_;
    std::vector<Asset> removedObjects_, insertedObjects_, changedObjects_;
    std::vector<std::pair<std::size_t, std::size_t>> moves_;
};

}  // namespace photos
