// Work ordered by date, then by the order in which it was scheduled. Not locked: owners lock it.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dispatch {

// Orders scheduled work: earlier date first, and among equal dates the one scheduled first.
struct ScheduleKey {
    double date = 0.0;
    std::uint64_t sequence = 0;

    auto operator<=>(const ScheduleKey&) const = default;
};

// One counter for the whole process, so that work held in different schedules still compares in
// the order it was scheduled. Never returns 0, which callers use for "not scheduled".
inline std::uint64_t nextScheduleSequence() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <typename Item>
class Schedule {
public:
    // Adds an item due at `date` and returns its id (its sequence number).
    std::uint64_t add(double date, Item item) {
        const ScheduleKey key{date, nextScheduleSequence()};
        items_.emplace(key, std::move(item));
        dates_.emplace(key.sequence, date);
        return key.sequence;
    }

    // Takes the item with the given id out; empty when it is not (or no longer) scheduled.
    std::optional<Item> remove(std::uint64_t id) {
        const auto found = dates_.find(id);
        if (found == dates_.end()) {
            return std::nullopt;
        }
        const auto entry = items_.find(ScheduleKey{found->second, id});
        dates_.erase(found);
        if (entry == items_.end()) {
            return std::nullopt;
        }
        std::optional<Item> item{std::move(entry->second)};
        items_.erase(entry);
        return item;
    }

    std::optional<ScheduleKey> earliest() const {
        if (items_.empty()) {
            return std::nullopt;
        }
        return items_.begin()->first;
    }

    // Takes out the earliest item when it is due at or before `limit`.
    std::optional<std::pair<ScheduleKey, Item>> popDue(double limit) {
        if (items_.empty() || items_.begin()->first.date > limit) {
            return std::nullopt;
        }
        auto node = items_.extract(items_.begin());
        dates_.erase(node.key().sequence);
        return std::pair<ScheduleKey, Item>{node.key(), std::move(node.mapped())};
    }

    // Empties the schedule, handing back what it held in order.
    std::vector<Item> takeAll() {
        std::vector<Item> all;
        all.reserve(items_.size());
        for (auto& entry : items_) {
            all.push_back(std::move(entry.second));
        }
        items_.clear();
        dates_.clear();
        return all;
    }

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

private:
    std::map<ScheduleKey, Item> items_;
    std::unordered_map<std::uint64_t, double> dates_;
};

}  // namespace dispatch
