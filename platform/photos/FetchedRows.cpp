/*
 * Keeps the entries of a fetch and fills fixed-size pages of assets behind them as they are
 * needed. asset() and readAll() choose indexes and pass them to read(), which calls the reader and
 * stores the answers; keep() stores assets handed in from outside. Both routes end in store(),
 * where the first asset to fill a slot stays. The mutex guards the pages and the row map, and is
 * not held while the reader runs.
 */
#include "platform/photos/FetchedRows.h"

#include <algorithm>

namespace photos {

// The page count rounds up: 65 entries need two pages, none need zero. The pages themselves stay
// null until store() writes to them.
FetchedRows::FetchedRows(std::vector<Entry> entries, Reader reader)
    : entries_(std::move(entries)),
      reader_(std::move(reader)),
      pages_((entries_.size() + pageSize - 1) / pageSize) {}

// The caller holds the mutex. A page not made yet looks the same as an empty slot.
const std::optional<Asset>& FetchedRows::slot(std::size_t index) const {
    static const std::optional<Asset> unread;
    const auto& page = pages_[index / pageSize];
    return page ? (*page)[index % pageSize] : unread;
}

bool FetchedRows::isRead(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return index < entries_.size() && slot(index).has_value();
}

const Asset& FetchedRows::asset(std::size_t index) const {
    {
        std::lock_guard lock(mutex_);
        if (const auto& read = slot(index)) return *read;
    }
    // Rounds down to the page's start: index 130 gives 128, and the page runs to 191 or the last
    // entry.
    const std::size_t first = index / pageSize * pageSize;
    std::vector<std::size_t> page;
    for (std::size_t i = first; i < std::min(first + pageSize, entries_.size()); ++i) page.push_back(i);
    read(page);
    std::lock_guard lock(mutex_);
    // read() has filled this slot, and a filled slot is not written again, so the reference stays
    // good after the lock is released.
    return *slot(index);
}

void FetchedRows::readAll() const {
    std::vector<std::size_t> all(entries_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    read(all);
}

void FetchedRows::read(const std::vector<std::size_t>& indexes) const {
    std::vector<std::size_t> unread;
    std::vector<std::int64_t> rows;
    {
        std::lock_guard lock(mutex_);
        for (const std::size_t i : indexes) {
            if (slot(i)) continue;
            unread.push_back(i);
            rows.push_back(entries_[i].row);
        }
    }
    if (unread.empty()) return;
    // Read without the lock: the library, which the reader locks, hands over assets of rows it
    // removes (keep()) while it holds its own lock.
    auto found = reader_ ? reader_(rows) : std::vector<std::pair<std::int64_t, Asset>>{};
    std::unordered_map<std::int64_t, Asset*> byRow;
    byRow.reserve(found.size());
    for (auto& [row, asset] : found) byRow.emplace(row, &asset);

    // Another thread or keep() may have filled some of these slots meanwhile; store() leaves those
    // as they are.
    std::lock_guard lock(mutex_);
    for (const std::size_t i : unread) {
        const Entry& entry = entries_[i];
        const auto at = byRow.find(entry.row);
        if (at != byRow.end()) {
            store(i, std::move(*at->second));
            continue;
        }
        // Gone from the index before it was ever read (another process removed it): what the
        // fetch knew of it.
        Asset known;
        known.localIdentifier_ = entry.localIdentifier;
        known.mediaType_ = entry.mediaType;
        known.creationDate_ = entry.creationDate;
        store(i, std::move(known));
    }
}

void FetchedRows::store(std::size_t index, Asset asset) const {
    auto& page = pages_[index / pageSize];
    // The last page is only as long as it needs to be: with 130 entries, page 2 gets 130 - 128 = 2
    // slots.
    if (!page) page = std::make_unique<Page>(std::min(pageSize, entries_.size() - index / pageSize * pageSize));
    auto& held = (*page)[index % pageSize];
    // Callers may already hold references to this asset, so replacing it would change it under
    // them.
    if (held) return;
    // The flag is the one row field that changes in place: the fetch's own is the snapshot's.
    asset.favorite_ = entries_[index].favorite;
    held = std::move(asset);
}

void FetchedRows::keep(const std::vector<std::pair<std::int64_t, Asset>>& leaving) {
    std::lock_guard lock(mutex_);
    // Built once, since the entries are const and the map cannot go stale.
    if (indexOfRow_.empty()) {
        indexOfRow_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) indexOfRow_.emplace(entries_[i].row, i);
    }
    for (const auto& [row, asset] : leaving) {
        if (const auto at = indexOfRow_.find(row); at != indexOfRow_.end()) store(at->second, asset);
    }
}

}  // namespace photos
