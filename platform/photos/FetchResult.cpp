#include "platform/photos/FetchResult.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace photos {

FetchResult::FetchResult(std::vector<Asset> assets)
    : assets_(std::move(assets)), fetch_(std::make_shared<const char>()) {}

FetchResult::FetchResult(std::vector<Asset> assets, std::shared_ptr<const Query> query)
    : assets_(std::move(assets)), query_(std::move(query)), fetch_(std::make_shared<const char>()) {}

std::optional<FetchResult> FetchResult::refetched() const {
    if (!query_ || !*query_) return std::nullopt;
    return FetchResult((*query_)(), query_);
}

const Asset& FetchResult::at(std::size_t index) const {
    if (index >= assets_.size()) {
        throw std::out_of_range("asset " + std::to_string(index) + " of a fetch result of " +
                                std::to_string(assets_.size()));
    }
    return assets_[index];
}

std::optional<Asset> FetchResult::firstObject() const {
    if (assets_.empty()) return std::nullopt;
    return assets_.front();
}

std::optional<Asset> FetchResult::lastObject() const {
    if (assets_.empty()) return std::nullopt;
    return assets_.back();
}

}  // namespace photos
