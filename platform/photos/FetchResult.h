#pragma once
// The assets a fetch found, in its order. A snapshot: later changes of the library do not show.

#include "platform/photos/Asset.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace photos {

class FetchResult {
public:
    FetchResult() = default;
    explicit FetchResult(std::vector<Asset> assets);
    // The query that made the result, run again to learn how the library changed since.
    using Query = std::function<std::vector<Asset>()>;
    FetchResult(std::vector<Asset> assets, std::shared_ptr<const Query> query);

    // The same query run now; nothing for a result made without one.
    std::optional<FetchResult> refetched() const;
    bool hasQuery() const { return query_ != nullptr; }
    // Whether `other` is this very result or a copy of it, not another run of the query (which
    // may have found the same assets while the library changed in between).
    bool isSameFetch(const FetchResult& other) const { return fetch_ == other.fetch_; }

    std::size_t count() const { return assets_.size(); }
    bool empty() const { return assets_.empty(); }
    // Throws std::out_of_range past the end.
    const Asset& at(std::size_t index) const;
    std::optional<Asset> firstObject() const;
    std::optional<Asset> lastObject() const;

    std::vector<Asset>::const_iterator begin() const { return assets_.begin(); }
    std::vector<Asset>::const_iterator end() const { return assets_.end(); }

private:
    std::vector<Asset> assets_;
    std::shared_ptr<const Query> query_;
    // Shared by copies; each fetch makes its own.
    std::shared_ptr<const char> fetch_;
};

}  // namespace photos
