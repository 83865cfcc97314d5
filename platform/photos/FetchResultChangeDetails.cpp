#include "platform/photos/FetchResultChangeDetails.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace photos {

namespace fetch_result_change_details {

// Positions (into `sequence`) of one longest strictly increasing subsequence.
std::vector<std::size_t> longestIncreasingRun(const std::vector<std::size_t>& sequence) {
    std::vector<std::size_t> tails;     // index into sequence of the smallest tail per length
    std::vector<std::size_t> previous(sequence.size(), static_cast<std::size_t>(-1));
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                         [&](std::size_t tail, std::size_t value) { return sequence[tail] < value; });
        if (at != tails.begin()) previous[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<std::size_t> run;
    if (tails.empty()) return run;
    for (std::size_t i = tails.back(); i != static_cast<std::size_t>(-1); i = previous[i]) run.push_back(i);
    std::reverse(run.begin(), run.end());
    return run;
}

}  // namespace fetch_result_change_details

FetchResultChangeDetails FetchResultChangeDetails::between(FetchResult before, FetchResult after) {
    FetchResultChangeDetails details;
    std::unordered_map<std::string, std::size_t> beforeIndex, afterIndex;
    // Told apart by their identifiers; only the assets that went, came or may have changed are read.
    for (std::size_t i = 0; i < before.count(); ++i) beforeIndex.emplace(before.localIdentifierAt(i), i);
    for (std::size_t i = 0; i < after.count(); ++i) afterIndex.emplace(after.localIdentifierAt(i), i);

    for (std::size_t i = 0; i < before.count(); ++i) {
        if (!afterIndex.contains(before.localIdentifierAt(i))) {
            details.removed_.push_back(i);
            details.removedObjects_.push_back(before.at(i));
        }
    }
    // The survivors in their new order, with where each stood before.
    std::vector<std::size_t> survivorsBefore, survivorsAfter;
    for (std::size_t i = 0; i < after.count(); ++i) {
        const auto found = beforeIndex.find(after.localIdentifierAt(i));
        if (found == beforeIndex.end()) {
            details.inserted_.push_back(i);
            details.insertedObjects_.push_back(after.at(i));
            continue;
        }
        survivorsBefore.push_back(found->second);
        survivorsAfter.push_back(i);
        if (!before.sameAsset(found->second, after, i)) {
            details.changed_.push_back(i);
            details.changedObjects_.push_back(after.at(i));
        }
    }
    // Survivors outside the longest run that kept its order are the ones that moved.
    const auto kept = fetch_result_change_details::longestIncreasingRun(survivorsBefore);
    std::vector<bool> stays(survivorsBefore.size(), false);
    for (std::size_t k : kept) stays[k] = true;
    for (std::size_t k = 0; k < survivorsBefore.size(); ++k) {
        if (!stays[k]) details.moves_.emplace_back(survivorsBefore[k], survivorsAfter[k]);
    }

    const std::size_t touched =
        details.removed_.size() + details.inserted_.size() + details.changed_.size() + details.moves_.size();
    const std::size_t longer = std::max(before.count(), after.count());
    details.incremental_ = touched <= std::max(incrementalChangeLimit, longer / 2);
    details.before_ = std::move(before);
    details.after_ = std::move(after);
    return details;
}

}  // namespace photos
