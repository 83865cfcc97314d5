#pragma once
// The assets a fetch found in the library's index, in the fetch's order, read as they are asked
// for. The fetch itself reads what tells the assets apart (their rows, identifiers, media types,
// favourite flags and dates); the rest of an asset is read with its page, the first time one of
// the page is asked for, so that showing a few assets of a large library reads a few rows.
//
// A snapshot all the same: an asset reads as it was when fetched. Rows of the index change in
// place only in their favourite flag, which the fetch keeps; the library hands over, before it
// removes a row, the asset as it was (keep()). An asset that another process removed before it was
// ever read is only what the fetch knew of it: its identifier, media type, favourite flag and date.
//
// Safe to read from any thread.

#include "platform/foundation/Date.h"
#include "platform/photos/Asset.h"
#include "platform/photos/MediaType.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace photos {

class FetchedRows {
public:
    struct Entry {
        // The asset's row in the index.
        std::int64_t row = 0;
        std::string localIdentifier;
        MediaType mediaType = MediaType::unknown;
        bool favorite = false;
        foundation::Date creationDate;
    };
    // The assets of these rows as the index holds them now, each with its row, in any order; rows
    // no longer in the index are left out.
    using Reader = std::function<std::vector<std::pair<std::int64_t, Asset>>(const std::vector<std::int64_t>& rows)>;

    // Assets read together, the first time one of them is asked for.
    static constexpr std::size_t pageSize = 64;

    FetchedRows(std::vector<Entry> entries, Reader reader);
    FetchedRows(const FetchedRows&) = delete;
    FetchedRows& operator=(const FetchedRows&) = delete;

    std::size_t count() const { return entries_.size(); }
    const Entry& entry(std::size_t index) const { return entries_[index]; }
    // The asset at `index` (< count()), its page read when not read yet.
    const Asset& asset(std::size_t index) const;
    // Reads every asset not read yet, in one pass.
    void readAll() const;
    // Whether the asset at `index` has been read (the tests of reading on demand).
    bool isRead(std::size_t index) const;
    // The assets of rows about to leave the index, as they are now: the ones this fetch holds and
    // has not read yet are kept as they are.
    void keep(const std::vector<std::pair<std::int64_t, Asset>>& leaving);

private:
    using Page = std::vector<std::optional<Asset>>;
    // Reads the assets at `indexes` that are still unread and stores them (all of them: what the
    // reader did not find is stored as what the fetch knew).
    void read(const std::vector<std::size_t>& indexes) const;
    // Stores `asset` for the entry at `index` unless one is stored; the mutex is held.
    void store(std::size_t index, Asset asset) const;
    const std::optional<Asset>& slot(std::size_t index) const;

    const std::vector<Entry> entries_;
    const Reader reader_;
    mutable std::mutex mutex_;
    // Pages are made when first written and never move: references into them stay valid.
    mutable std::vector<std::unique_ptr<Page>> pages_;
    // The index of each row, made on the first keep().
    std::unordered_map<std::int64_t, std::size_t> indexOfRow_;
};

}  // namespace photos
