/*
 * Keeps int-to-bool pairs in insertion order, with an index from key to position for lookups.
 * Beside them it tracks a version and a hash size, numbers that follow the runtime's growth rules
 * but play no part in finding a key. Set goes through Append for new keys, and FromSerialized
 * rebuilds through Append too, so both grow the hash size alike.
 */
#include "game/data/IntBoolDictionary.h"

#include <array>
#include <cstdint>

namespace game {
namespace {

// The runtime's table of bucket sizes; past its end sizes are found by trial division.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Largest table the runtime grows to.
constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;
// The runtime skips primes p with p - 1 divisible by this when it searches past the table.
constexpr std::int64_t kHashPrime = 101;

bool IsPrime(std::int64_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // The 64-bit type keeps the square from overflowing for candidates near the 32-bit limit.
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

std::int64_t GetPrime(std::int64_t min) {
    for (const std::int32_t prime : kPrimes) {
        if (prime >= min) return prime;
    }
    // Setting the low bit starts the search at an odd number, so steps of 2 skip the even ones.
    for (std::int64_t candidate = min | 1; candidate < INT32_MAX; candidate += 2) {
        if (IsPrime(candidate) && (candidate - 1) % kHashPrime != 0) return candidate;
    }
    return min;
}

// Doubles, then rounds up to a prime: 3 gives 6, then 7; 7 gives 14, then 17.
std::int64_t ExpandPrime(std::int64_t oldSize) {
    const std::int64_t newSize = 2 * oldSize;
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
    return GetPrime(newSize);
}

// Adds as unsigned because signed overflow is undefined; the largest version wraps to the
// smallest.
std::int32_t Increment(std::int32_t version) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(version) + 1u);
}

}  // namespace

void IntBoolDictionary::Set(std::int32_t key, bool value) {
    const auto found = index_.find(key);
    if (found != index_.end()) {
        entries_[found->second].second = value;
    } else {
        Append(key, value);
    }
    // Counts overwrites as well as additions, even when the value stays the same.
    version_ = Increment(version_);
}

void IntBoolDictionary::Append(std::int32_t key, bool value) {
    if (hashSize_ == 0) hashSize_ = static_cast<std::int32_t>(GetPrime(0));
    // Grows only when full: the fourth key takes the size from 3 to 7.
    if (static_cast<std::int64_t>(entries_.size()) == hashSize_) {
        hashSize_ = static_cast<std::int32_t>(ExpandPrime(hashSize_));
    }
    // The index must be filled before the entry is added, while the entry count still equals the
    // new entry's position.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, value);
}

std::optional<bool> IntBoolDictionary::Find(std::int32_t key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return entries_[found->second].second;
}

std::vector<std::int32_t> IntBoolDictionary::Keys() const {
    std::vector<std::int32_t> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

std::optional<IntBoolDictionary> IntBoolDictionary::FromSerialized(std::int32_t version,
                                                                   std::int32_t hashSize,
                                                                   std::span<const Entry> entries) {
    // A size of 0 is valid only for an empty dictionary, the state before the first Append.
    if (hashSize < 0 || (hashSize == 0 && !entries.empty())) return std::nullopt;
    IntBoolDictionary dictionary;
    dictionary.hashSize_ = hashSize;
    dictionary.entries_.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        // A repeated key rejects the whole input, since Append does not check for one and would
        // leave two entries for it.
        if (dictionary.ContainsKey(key)) return std::nullopt;
        dictionary.Append(key, value);
    }
    // Append leaves the version alone, so the result carries exactly the one passed in.
    dictionary.version_ = version;
    return dictionary;
}

}  // namespace game
