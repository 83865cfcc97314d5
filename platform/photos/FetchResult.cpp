/*
 * Serves a fetch's assets from one of two stores: a vector filled at construction, or shared rows
 * read on demand. Accessors use the rows when they are set and the vector otherwise. Copies share
 * the rows, the query and the fetch_ token, whose address alone tells one run from another.
 */
#include "platform/photos/FetchResult.h"

#include <stdexcept>
#include <utility>

namespace photos {

FetchResult::FetchResult(std::vector<Asset> assets)
    : assets_(std::move(assets)), fetch_(std::make_shared<const char>()) {}

FetchResult::FetchResult(std::vector<Asset> assets, std::shared_ptr<const Query> query)
    : assets_(std::move(assets)), query_(std::move(query)), fetch_(std::make_shared<const char>()) {}

FetchResult::FetchResult(std::shared_ptr<const FetchedRows> rows, std::shared_ptr<const Query> query)
    : rows_(std::move(rows)), query_(std::move(query)), fetch_(std::make_shared<const char>()) {}

// The new run has its own fetch_ token, so isSameFetch() is false even if it found equal assets.
// It is handed this query so that it can be refetched in turn.
std::optional<FetchResult> FetchResult::refetched() const {
    if (!query_ || !*query_) return std::nullopt;
    FetchResult again = (*query_)();
    again.query_ = query_;
    return again;
}

// Neither store checks its own bounds, so at() and localIdentifierAt() must call this first.
void FetchResult::checkIndex(std::size_t index) const {
    if (index >= count()) {
        throw std::out_of_range("asset " + std::to_string(index) + " of a fetch result of " + std::to_string(count()));
    }
}

const Asset& FetchResult::at(std::size_t index) const {
    checkIndex(index);
    return rows_ ? rows_->asset(index) : assets_[index];
}

const std::string& FetchResult::localIdentifierAt(std::size_t index) const {
    checkIndex(index);
    return rows_ ? rows_->entry(index).localIdentifier : assets_[index].localIdentifier();
}

std::size_t FetchResult::countOfAssets(MediaType mediaType) const {
    std::size_t found = 0;
    for (std::size_t i = 0; i < count(); ++i) {
        if ((rows_ ? rows_->entry(i).mediaType : assets_[i].mediaType()) == mediaType) ++found;
    }
    return found;
}

bool FetchResult::sameAsset(std::size_t index, const FetchResult& other, std::size_t otherIndex) const {
    // Equal row numbers settle the comparison from the entries alone; otherwise at() may read a
    // page on each side.
    if (rows_ && other.rows_) {
        const auto& mine = rows_->entry(index);
        const auto& theirs = other.rows_->entry(otherIndex);
        // A row of the index changes in place only in its favourite flag.
        if (mine.row == theirs.row) return mine.favorite == theirs.favorite;
    }
    return at(index) == other.at(otherIndex);
}

std::optional<Asset> FetchResult::firstObject() const {
    if (empty()) return std::nullopt;
    return at(0);
}

std::optional<Asset> FetchResult::lastObject() const {
    if (empty()) return std::nullopt;
    return at(count() - 1);
}

FetchResult::Iterator FetchResult::begin() const {
    // Without this, stepping through 200 unread assets would call the reader once per page, four
    // times, instead of once.
    if (rows_) rows_->readAll();
    return Iterator(this, 0);
}

}  // namespace photos
