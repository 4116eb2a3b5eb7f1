// Arrays indexed as Kestov indexes them: lower bound 0 on every axis, data from index 1, sized by
// ReDim with the upper bound of each axis. In debug builds an index outside the bounds throws
// run-time error 9 instead of reaching memory outside the array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/RunTimeError.h"

namespace kestov {

namespace detail {
[[noreturn]] inline void SubscriptOutOfRange() {
    throw RunTimeError(ErrorNumber::SubscriptOutOfRange, "Subscript out of range");
}

// Contiguous storage that copies its elements (std::vector<bool> cannot hand out bool&).
template <typename T>
class Storage {
  public:
    Storage() = default;
    // The trailing () value-initializes the elements, so numbers start at 0, bools at false and
    // strings empty. For n = 0 nothing is allocated, and begin() and end() are both null.
    explicit Storage(size_t n) : size_(n), data_(n ? new T[n]() : nullptr) {}
    // Delegating first makes the new block owned before the copy starts, so an element copy that
    // throws still frees it.
    Storage(const Storage& other) : Storage(other.size_) {
        std::copy(other.begin(), other.end(), data_.get());
    }
    Storage(Storage&&) noexcept = default;
    Storage& operator=(const Storage& other) {
        if (this != &other) {
            // The copy is complete before this object changes; a failed allocation leaves the old
            // contents in place.
            Storage copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Storage& operator=(Storage&&) noexcept = default;
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    size_t size() const { return size_; }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }

  private:
    size_t size_ = 0;
    std::unique_ptr<T[]> data_;
};
}  // namespace detail

template <typename T>
class Array1 {
  public:
    Array1() = default;
    explicit Array1(long upper) { ReDim(upper); }
    // Re-creates the array empty with indices 0..upper (no elements for upper < 0).
    void ReDim(long upper) {
        // Any negative bound is kept as -1, so that upper_ + 1 is the element count: ReDim(3)
        // makes 4 elements, ReDim(-5) makes none.
        upper_ = upper < 0 ? -1 : upper;
        data_ = detail::Storage<T>(static_cast<size_t>(upper_ + 1));
    }
    // Keeps the elements that still fit (ReDim Preserve).
    void ReDimPreserve(long upper) {
        // The elements and the old bound must be taken out first, because ReDim overwrites both.
        detail::Storage<T> old = std::move(data_);
        long oldUpper = upper_;
        ReDim(upper);
        // Growing from 2 to 5 moves elements 0..2 and leaves 3..5 at their initial values;
        // shrinking from 5 to 2 drops 3..5. From an empty array the limit is -1 and nothing moves.
        for (long i = 0; i <= std::min(oldUpper, upper_); ++i) data_[i] = std::move(old[i]);
    }
    long UBound() const { return upper_; }
    T& operator()(long i) { return data_[Index(i)]; }
    const T& operator()(long i) const { return data_[Index(i)]; }

  private:
    // Without KESTOV_CHECKED_ARRAYS the caller must keep i within 0..upper_.
    size_t Index(long i) const {
#ifdef KESTOV_CHECKED_ARRAYS
        if (i < 0 || i > upper_) detail::SubscriptOutOfRange();
#endif
        return static_cast<size_t>(i);
    }
    long upper_ = -1;
    detail::Storage<T> data_;
};

template <typename T>
class Array2 {
  public:
    Array2() = default;
    Array2(long upper1, long upper2) { ReDim(upper1, upper2); }
    // Old contents are dropped. One negative bound empties the whole array, yet the other axis
    // keeps its bound: ReDim(-1, 5) holds 0 * 6 elements and UBound(2) is still 5.
    void ReDim(long upper1, long upper2) {
        u1_ = upper1 < 0 ? -1 : upper1;
        u2_ = upper2 < 0 ? -1 : upper2;
        data_ = detail::Storage<T>(static_cast<size_t>((u1_ + 1) * (u2_ + 1)));
    }
    // Any axis other than 1 gives the second bound.
    long UBound(int axis = 1) const { return axis == 1 ? u1_ : u2_; }
    T& operator()(long i, long j) { return data_[Index(i, j)]; }
    const T& operator()(long i, long j) const { return data_[Index(i, j)]; }

  private:
    size_t Index(long i, long j) const {
#ifdef KESTOV_CHECKED_ARRAYS
        // Each axis is tested by itself, since a bad j can still give an offset inside the
        // storage: with bounds (2, 3), (0, 4) would land on (1, 0).
        if (i < 0 || i > u1_ || j < 0 || j > u2_) detail::SubscriptOutOfRange();
#endif
        // The last index varies fastest. With bounds (2, 3) a row has 4 elements, so (1, 2) is at
        // 1 * 4 + 2 = 6.
        return static_cast<size_t>(i) * static_cast<size_t>(u2_ + 1) + static_cast<size_t>(j);
    }
    long u1_ = -1, u2_ = -1;
    detail::Storage<T> data_;
};

template <typename T>
class Array3 {
  public:
    Array3() = default;
    Array3(long upper1, long upper2, long upper3) { ReDim(upper1, upper2, upper3); }
    void ReDim(long upper1, long upper2, long upper3) {
        u1_ = upper1 < 0 ? -1 : upper1;
        u2_ = upper2 < 0 ? -1 : upper2;
        u3_ = upper3 < 0 ? -1 : upper3;
        data_ = detail::Storage<T>(static_cast<size_t>((u1_ + 1) * (u2_ + 1) * (u3_ + 1)));
    }
    long UBound(int axis = 1) const { return axis == 1 ? u1_ : axis == 2 ? u2_ : u3_; }
    T& operator()(long i, long j, long k) { return data_[Index(i, j, k)]; }
    const T& operator()(long i, long j, long k) const { return data_[Index(i, j, k)]; }

  private:
    size_t Index(long i, long j, long k) const {
#ifdef KESTOV_CHECKED_ARRAYS
        if (i < 0 || i > u1_ || j < 0 || j > u2_ || k < 0 || k > u3_) detail::SubscriptOutOfRange();
#endif
        // With bounds (1, 2, 3), element (1, 2, 3) is at (1 * 3 + 2) * 4 + 3 = 23, the last of 24.
        return (static_cast<size_t>(i) * static_cast<size_t>(u2_ + 1) + static_cast<size_t>(j)) *
                   static_cast<size_t>(u3_ + 1) +
               static_cast<size_t>(k);
    }
    long u1_ = -1, u2_ = -1, u3_ = -1;
    detail::Storage<T> data_;
};

}  // namespace kestov
