// Reference-counted objects of our component model. Every object answers AddRef,
// Release and QueryInterface (by interface identifier); ComPtr holds one reference.
// Interfaces are plain C++ classes with virtual functions, shared by the program and the
// control libraries, so objects cross the library boundary as pointers; errors cross it
// as result codes (a Dispatch call's automation error travels in an ExcepInfo).
#pragma once
#include <cstdint>
#include <utility>

#include "controls/com/guid.h"
#include "controls/com/hresult.h"

namespace tw::com {

class Unknown {
 public:
  virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  virtual ~Unknown() = default;
};

// One reference to an object of interface T.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}  // NOLINT
  // Takes over a reference the caller already holds.
  static ComPtr Adopt(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  // Adds a reference of its own.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }
  void Reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases what it holds and hands out the slot.
  void** PutVoid() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }
  // Another interface of the same object (null when it has none).
  template <class U>
  ComPtr<U> As(const Guid& iid) const {
    ComPtr<U> u;
    if (p_) p_->QueryInterface(iid, u.PutVoid());
    return u;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace tw::com
