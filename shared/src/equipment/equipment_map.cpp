#include "equipment/equipment_map.h"

#include <algorithm>
#include <numeric>

#include "items/item_table.h"

namespace game {

namespace {

using Entries = std::vector<EquipmentMap::value_type>;

bool overridden_later(const Entries& entries, size_t i) {
    for (size_t j = i + 1; j < entries.size(); ++j)
        if (entries[j].first == entries[i].first) return true;
    return false;
}

// The same answer for every entry at once, in n log n.
std::vector<bool> overridden_by_sorting(const Entries& entries) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
        const int by_key = entries[a].first.compare(entries[b].first);
        return by_key < 0 || (by_key == 0 && a < b);
    });
    std::vector<bool> overridden(entries.size(), false);
    for (size_t k = 0; k + 1 < order.size(); ++k)
        overridden[order[k]] = entries[order[k]].first == entries[order[k + 1]].first;
    return overridden;
}

// Keeps, in order, the entries `drop` refuses; `drop` sees each entry before anything moves onto it.
template <class Drop>
void keep_entries(Entries& entries, Drop drop) {
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (drop(i)) continue;
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.resize(kept);
}

}  // namespace

EquipmentMap EquipmentMap::from_wire(std::vector<value_type> entries) {
    // A real map has a dozen entries at most: comparing each pair is quickest. A hostile one may have
    // hundreds of thousands, which only sorting handles in time.
    constexpr size_t PAIRWISE_LIMIT = 32;
    if (entries.size() <= PAIRWISE_LIMIT) {
        keep_entries(entries, [&entries](size_t i) { return overridden_later(entries, i); });
    } else {
        const std::vector<bool> overridden = overridden_by_sorting(entries);
        keep_entries(entries, [&overridden](size_t i) { return overridden[i]; });
    }
    EquipmentMap map;
    map.entries_ = std::move(entries);
    return map;
}

const ItemDef* equipped_item(const EquipmentMap& equipment, EquipSlot slot) {
    const auto it = equipment.find(equip_slot_key(slot));
    return it == equipment.end() ? nullptr : item_by_name(it->second);
}

}  // namespace game
