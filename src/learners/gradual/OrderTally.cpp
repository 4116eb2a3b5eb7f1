// The tally of constraint orders: a flat table of byte keys with linear probing.
#include "learners/gradual/OrderTally.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kestov {

namespace {

// FNV-1a over the key's bytes, mixed at the end so that the low bits index the slots well.
std::uint64_t HashOf(const std::uint8_t* key, std::size_t n) {
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ key[i]) * 1099511628211ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

}  // namespace

OrderTally::OrderTally(long N, std::size_t most)
    : constraints_(N), most_(std::max<std::size_t>(most, 1)), key_(static_cast<std::size_t>(N)) {
    // Never more than half the slots in use, so that a probe ends soon.
    slots_.assign(std::bit_ceil(2 * most_), 0);
    keys_.reserve(most_ * static_cast<std::size_t>(N));
    multiplicity_.reserve(most_);
}

std::size_t OrderTally::Find(const std::uint8_t* key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1, n = static_cast<std::size_t>(constraints_);
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::uint32_t o = slots_[s];
        if (o == 0 || std::memcmp(keys_.data() + (o - 1) * n, key, n) == 0) return s;
    }
}

bool OrderTally::Add(const long* order) {
    const std::size_t n = static_cast<std::size_t>(constraints_);
    for (std::size_t i = 0; i < n; ++i) key_[i] = static_cast<std::uint8_t>(order[i + 1] - 1);
    const std::size_t s = Find(key_.data(), HashOf(key_.data(), n));
    if (slots_[s] != 0) {
        multiplicity_[slots_[s] - 1] += 1;
        return false;
    }
    keys_.insert(keys_.end(), key_.begin(), key_.end());
    multiplicity_.push_back(1);
    slots_[s] = static_cast<std::uint32_t>(multiplicity_.size());
    return multiplicity_.size() >= most_;
}

long OrderTally::Order(std::size_t o, long* order) const {
    const std::size_t n = static_cast<std::size_t>(constraints_);
    for (std::size_t i = 0; i < n; ++i) order[i + 1] = static_cast<long>(keys_[o * n + i]) + 1;
    return multiplicity_[o];
}

void OrderTally::Clear() {
    keys_.clear();
    multiplicity_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
}

}  // namespace kestov
