#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "equipment/equip_slot.h"

namespace game {

struct ItemDef;

// What a character wears and holds: EquipSlot key text to item name. A missing key is an empty slot; a
// name that is not in the item table counts as nothing in every rule. The order of the entries means
// nothing.
//
// A map of at most a dozen entries lives in one flat list: it is built, copied and freed with one
// allocation where a hash map takes one per entry (every character of every snapshot carries one), and a
// lookup compares a few short keys. It answers the hash map's usual calls.
class EquipmentMap {
  public:
    using key_type = std::string;
    using mapped_type = std::string;
    using value_type = std::pair<std::string, std::string>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    EquipmentMap() = default;
    // Entries as they came off the wire: where a key repeats, the last entry wins.
    static EquipmentMap from_wire(std::vector<value_type> entries);
    // A repeated key keeps its first value, as a hash map built from the same list would.
    EquipmentMap(std::initializer_list<value_type> entries) {
        entries_.reserve(entries.size());
        for (const value_type& entry : entries) try_emplace(entry.first, entry.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(size_t count) { entries_.reserve(count); }

    iterator find(std::string_view key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [key](const value_type& e) { return e.first == key; });
    }
    const_iterator find(std::string_view key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [key](const value_type& e) { return e.first == key; });
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

    std::string& at(std::string_view key) { return checked(find(key))->second; }
    const std::string& at(std::string_view key) const { return checked(find(key))->second; }

    // The value under the key, added empty when missing.
    std::string& operator[](std::string key) {
        const iterator found = find(key);
        if (found != end()) return found->second;
        return entries_.emplace_back(std::move(key), std::string()).second;
    }

    // Adds the entry unless the key is present; the bool says whether it was added.
    std::pair<iterator, bool> try_emplace(std::string key, std::string value) {
        const iterator found = find(key);
        if (found != end()) return {found, false};
        entries_.emplace_back(std::move(key), std::move(value));
        return {std::prev(end()), true};
    }
    std::pair<iterator, bool> emplace(std::string key, std::string value) {
        return try_emplace(std::move(key), std::move(value));
    }
    std::pair<iterator, bool> insert(value_type entry) {
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }
    std::pair<iterator, bool> insert_or_assign(std::string key, std::string value) {
        const iterator found = find(key);
        if (found != end()) {
            found->second = std::move(value);
            return {found, false};
        }
        entries_.emplace_back(std::move(key), std::move(value));
        return {std::prev(end()), true};
    }

    size_t erase(std::string_view key) {
        const iterator found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }
    iterator erase(const_iterator at) { return entries_.erase(at); }

    // Equal when both hold the same entries, in whatever order.
    bool operator==(const EquipmentMap& other) const {
        return size() == other.size() && std::all_of(begin(), end(), [&other](const value_type& e) {
                   const const_iterator theirs = other.find(e.first);
                   return theirs != other.end() && theirs->second == e.second;
               });
    }

  private:
    template <class It>
    It checked(It found) const {
        if (found == entries_.end()) throw std::out_of_range("EquipmentMap::at: no such slot key");
        return found;
    }

    std::vector<value_type> entries_;
};

// The table definition of the item in a slot; nullptr when the slot is empty or names no known item.
const ItemDef* equipped_item(const EquipmentMap& equipment, EquipSlot slot);

}  // namespace game
