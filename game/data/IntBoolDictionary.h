#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A dictionary from 32-bit int to bool that behaves as the runtime's generic dictionary does in
// everything the save file shows: entries enumerate in insertion order, the version counts every
// change (a set of an existing key included), and the hash size follows the runtime's growth
// (0 until the first insert, then 3, then the prime at or above twice the count: 7, 17, 37, 89, …).
// Keys are never removed, so no free list is modelled.
class IntBoolDictionary {
public:
    using Entry = std::pair<std::int32_t, bool>;

    // `dictionary[key] = value`: replaces the value of a present key, or appends a new entry.
    void Set(std::int32_t key, bool value);
    bool ContainsKey(std::int32_t key) const { return index_.contains(key); }
    // The value of `key`, or nothing when it is absent.
    std::optional<bool> Find(std::int32_t key) const;

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    // The keys in insertion order.
    std::vector<std::int32_t> Keys() const;
    const std::vector<Entry>& Entries() const { return entries_; }

    // The runtime's change counter (wraps around as the runtime's unchecked int does).
    std::int32_t Version() const { return version_; }
    // Size of the runtime's bucket table; 0 while the table has no storage.
    std::int32_t HashSize() const { return hashSize_; }

    // The dictionary as the runtime rebuilds it from its serialised members: a table of
    // `hashSize` buckets (none when 0), the entries added in order (growing the table as
    // needed), then the version restored. Nothing when the members are inconsistent: a negative
    // hash size, entries without storage, or a duplicate key.
    static std::optional<IntBoolDictionary> FromSerialized(std::int32_t version, std::int32_t hashSize,
                                                           std::span<const Entry> entries);

    // Same entries in the same order, same version and hash size.
    bool operator==(const IntBoolDictionary& other) const {
        return entries_ == other.entries_ && version_ == other.version_ && hashSize_ == other.hashSize_;
    }

private:
    // Appends a key known to be absent, growing the table as the runtime does.
    void Append(std::int32_t key, bool value);

    std::vector<Entry> entries_;
    std::unordered_map<std::int32_t, std::size_t> index_;
    std::int32_t version_ = 0;
    std::int32_t hashSize_ = 0;
};

}  // namespace game
