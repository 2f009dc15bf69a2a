// Arrays with inclusive lower and upper bounds ("0 To 100", "1937 To 2100").
// ReDim re-sizes and zeroes; an index outside the bounds raises error 9.
#pragma once
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/basic/error.h"

namespace tw {

// Copies `from` over `to`, writing only the elements whose value changes: a copy over an
// equal array (a state put back to its start) writes nothing, so it neither dirties memory
// it need not nor breaks the sharing of pages with a forked process. Numbers and other
// plain values are compared by their bytes (a -0.0 over a 0.0 is written); texts by their
// characters; any other element is simply copied.
template <typename T>
void AssignChanged(std::vector<T>& to, const std::vector<T>& from) {
  if (to.size() != from.size()) {
    to = from;
  } else if constexpr (std::is_trivially_copyable_v<T>) {
    if (!to.empty() && std::memcmp(to.data(), from.data(), to.size() * sizeof(T)) != 0) {
      std::memcpy(to.data(), from.data(), to.size() * sizeof(T));
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    for (size_t i = 0; i < to.size(); ++i) {
      if (to[i] != from[i]) to[i] = from[i];
    }
  } else {
    to = from;
  }
}

template <typename T>
class BArray {
 public:
  BArray() = default;
  BArray(long lower, long upper) { ReDim(lower, upper); }
  BArray(const BArray&) = default;
  BArray(BArray&&) noexcept = default;
  BArray& operator=(BArray&&) noexcept = default;
  BArray& operator=(const BArray& other) {
    lower_ = other.lower_;
    empty_ = other.empty_;
    AssignChanged(data_, other.data_);
    return *this;
  }

  // Re-dimension; every element takes its zero value.
  void ReDim(long lower, long upper) {
    if (upper < lower) {
      lower_ = 0;
      data_.clear();
      empty_ = true;
      return;
    }
    lower_ = lower;
    empty_ = false;
    data_.assign(static_cast<size_t>(upper - lower + 1), T{});
  }
  // Re-dimension keeping the elements that stay inside the new bounds (ReDim Preserve).
  void ReDimPreserve(long upper) {
    if (empty_) { ReDim(0, upper); return; }
    if (upper < lower_) RaiseError(kErrSubscript);
    data_.resize(static_cast<size_t>(upper - lower_ + 1), T{});
  }
  void Clear() { for (auto& v : data_) v = T{}; }  // Erase of a fixed array

  long LBound() const { return lower_; }
  long UBound() const { return empty_ ? lower_ - 1 : lower_ + static_cast<long>(data_.size()) - 1; }
  bool InBounds(long i) const { return !empty_ && i >= lower_ && i <= UBound(); }
  size_t size() const { return data_.size(); }

  T& operator()(long i) { return data_[Offset(i)]; }
  const T& operator()(long i) const { return data_[Offset(i)]; }
  T& operator[](long i) { return data_[Offset(i)]; }
  const T& operator[](long i) const { return data_[Offset(i)]; }
  // Reads outside the bounds give the zero value instead of raising (for tables that
  // the procedures are allowed to probe beyond their range).
  T Get(long i, T fallback = T{}) const { return InBounds(i) ? data_[static_cast<size_t>(i - lower_)] : fallback; }

  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }

 private:
  size_t Offset(long i) const {
    if (!InBounds(i)) RaiseError(kErrSubscript);
    return static_cast<size_t>(i - lower_);
  }
  long lower_ = 0;
  bool empty_ = true;
  std::vector<T> data_;
};

// Two-dimensional array with inclusive bounds on both dimensions.
template <typename T>
class BArray2 {
 public:
  BArray2() = default;
  BArray2(long l1, long u1, long l2, long u2) { ReDim(l1, u1, l2, u2); }
  BArray2(const BArray2&) = default;
  BArray2(BArray2&&) noexcept = default;
  BArray2& operator=(BArray2&&) noexcept = default;
  BArray2& operator=(const BArray2& other) {
    l1_ = other.l1_;
    l2_ = other.l2_;
    n1_ = other.n1_;
    n2_ = other.n2_;
    AssignChanged(data_, other.data_);
    return *this;
  }
  void ReDim(long l1, long u1, long l2, long u2) {
    l1_ = l1; l2_ = l2;
    n1_ = u1 >= l1 ? u1 - l1 + 1 : 0;
    n2_ = u2 >= l2 ? u2 - l2 + 1 : 0;
    data_.assign(static_cast<size_t>(n1_ * n2_), T{});
  }
  void Clear() { for (auto& v : data_) v = T{}; }
  long LBound(int dim = 1) const { return dim == 1 ? l1_ : l2_; }
  long UBound(int dim = 1) const { return dim == 1 ? l1_ + n1_ - 1 : l2_ + n2_ - 1; }
  bool InBounds(long i, long j) const { return i >= l1_ && i < l1_ + n1_ && j >= l2_ && j < l2_ + n2_; }
  T& operator()(long i, long j) { return data_[Offset(i, j)]; }
  const T& operator()(long i, long j) const { return data_[Offset(i, j)]; }
  T Get(long i, long j, T fallback = T{}) const { return InBounds(i, j) ? (*this)(i, j) : fallback; }

 private:
  size_t Offset(long i, long j) const {
    if (!InBounds(i, j)) RaiseError(kErrSubscript);
    return static_cast<size_t>((i - l1_) * n2_ + (j - l2_));
  }
  long l1_ = 0, l2_ = 0, n1_ = 0, n2_ = 0;
  std::vector<T> data_;
};

}  // namespace tw
