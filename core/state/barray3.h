// Three-dimensional array with inclusive bounds on every dimension; an index outside
// the bounds raises error 9, like the one- and two-dimensional arrays.
#pragma once
#include <vector>

#include "platform/basic/barray.h"
#include "platform/basic/error.h"

namespace tw {

// Keeps a three-dimensional table in one flat vector, with a lower bound and an element count per
// dimension. ReDim sets both and fills the vector with T{}; indexed access goes through Offset,
// which checks the bounds, while Get tests InBounds first and returns the fallback outside them.
template <typename T>
class BArray3 {
 public:
  BArray3() = default;
  BArray3(long l1, long u1, long l2, long u2, long l3, long u3) { ReDim(l1, u1, l2, u2, l3, u3); }
  BArray3(const BArray3&) = default;
  BArray3(BArray3&&) noexcept = default;
  BArray3& operator=(BArray3&&) noexcept = default;
  BArray3& operator=(const BArray3& other) {
    for (int d = 0; d < 3; ++d) {
      l_[d] = other.l_[d];
      n_[d] = other.n_[d];
    }
    AssignChanged(data_, other.data_);
    return *this;
  }
  void ReDim(long l1, long u1, long l2, long u2, long l3, long u3) {
    l_[0] = l1; l_[1] = l2; l_[2] = l3;
    n_[0] = u1 >= l1 ? u1 - l1 + 1 : 0;
    n_[1] = u2 >= l2 ? u2 - l2 + 1 : 0;
    n_[2] = u3 >= l3 ? u3 - l3 + 1 : 0;
    // One upper bound below its lower bound makes the product 0, so the whole array is empty.
    data_.assign(static_cast<size_t>(n_[0] * n_[1] * n_[2]), T{});
  }
  void Clear() { for (auto& v : data_) v = T{}; }
  long LBound(int dim = 1) const { return l_[dim - 1]; }
  long UBound(int dim = 1) const { return l_[dim - 1] + n_[dim - 1] - 1; }
  bool InBounds(long i, long j, long k) const {
    return i >= l_[0] && i < l_[0] + n_[0] && j >= l_[1] && j < l_[1] + n_[1] && k >= l_[2] &&
           k < l_[2] + n_[2];
  }
  T& operator()(long i, long j, long k) { return data_[Offset(i, j, k)]; }
  const T& operator()(long i, long j, long k) const { return data_[Offset(i, j, k)]; }
  T Get(long i, long j, long k, T fallback = T{}) const {
    return InBounds(i, j, k) ? (*this)(i, j, k) : fallback;
  }

 private:
  size_t Offset(long i, long j, long k) const {
    if (!InBounds(i, j, k)) RaiseError(kErrSubscript);
    // The last index runs fastest. With bounds 1..n, 0..40 and 0..15, element (2, 3, 4) lies at
    // ((2 - 1) * 41 + 3) * 16 + 4 = 708.
    return static_cast<size_t>(((i - l_[0]) * n_[1] + (j - l_[1])) * n_[2] + (k - l_[2]));
  }
  long l_[3] = {0, 0, 0};
  long n_[3] = {0, 0, 0};
  std::vector<T> data_;
};

}  // namespace tw
