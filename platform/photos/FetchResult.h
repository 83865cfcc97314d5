#pragma once
// The assets a fetch found, in its order. A snapshot: later changes of the library do not show.
// A fetch of the library's assets reads each asset when it is first asked for (FetchedRows); what
// tells the assets apart (their identifiers, media types) is at hand without reading them.

#include "platform/photos/Asset.h"
#include "platform/photos/FetchedRows.h"
#include "platform/photos/MediaType.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace photos {

class FetchResult {
public:
    FetchResult() = default;
    explicit FetchResult(std::vector<Asset> assets);
    // The query that made the result, run again to learn how the library changed since.
    using Query = std::function<FetchResult()>;
    FetchResult(std::vector<Asset> assets, std::shared_ptr<const Query> query);
    // Assets of the library's index, read as they are asked for.
    FetchResult(std::shared_ptr<const FetchedRows> rows, std::shared_ptr<const Query> query);

    // The same query run now; nothing for a result made without one.
    std::optional<FetchResult> refetched() const;
    bool hasQuery() const { return query_ != nullptr; }
    // Whether `other` is this very result or a copy of it, not another run of the query (which
    // may have found the same assets while the library changed in between).
    bool isSameFetch(const FetchResult& other) const { return fetch_ == other.fetch_; }

    std::size_t count() const { return rows_ ? rows_->count() : assets_.size(); }
    bool empty() const { return count() == 0; }
    // Throws std::out_of_range past the end.
    const Asset& at(std::size_t index) const;
    // The identifier of the asset at `index`, without reading the rest of it. Throws as at() does.
    const std::string& localIdentifierAt(std::size_t index) const;
    // Whether the asset at `index` has been read yet; a result made of assets holds them all.
    bool isRead(std::size_t index) const { return !rows_ || rows_->isRead(index); }
    // How many of the assets are of the media type, without reading them.
    std::size_t countOfAssets(MediaType mediaType) const;
    // Whether the asset at `index` equals `other`'s at `otherIndex` (both in range). The assets are
    // read only where what the two fetches hold cannot tell.
    bool sameAsset(std::size_t index, const FetchResult& other, std::size_t otherIndex) const;
    std::optional<Asset> firstObject() const;
    std::optional<Asset> lastObject() const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Asset;
        using difference_type = std::ptrdiff_t;
        using pointer = const Asset*;
        using reference = const Asset&;

        Iterator() = default;
        Iterator(const FetchResult* result, std::size_t index) : result_(result), index_(index) {}
        reference operator*() const { return result_->at(index_); }
        pointer operator->() const { return &result_->at(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const FetchResult* result_ = nullptr;
        std::size_t index_ = 0;
    };
    // Going through all of them: the assets not read yet are read at once, in one pass.
    Iterator begin() const;
    Iterator end() const { return Iterator(this, count()); }

private:
    void checkIndex(std::size_t index) const;

    std::vector<Asset> assets_;
    std::shared_ptr<const FetchedRows> rows_;
    std::shared_ptr<const Query> query_;
    // Shared by copies; each fetch makes its own.
    std::shared_ptr<const char> fetch_;
};

}  // namespace photos
