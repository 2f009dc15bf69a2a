// Reference-counted objects of our component model. Every object answers AddRef,
// Release and QueryInterface (by interface identifier); ComPtr holds one reference.
// Interfaces are plain C++ classes with virtual functions, shared by the program and the
// control libraries, so objects cross the library boundary as pointers; errors cross it
// as result codes (a Dispatch call's automation error travels in an ExcepInfo).
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "controls/com/guid.h"
#include "controls/com/hresult.h"
#include "controls/com/ids.h"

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

// Reference counting and QueryInterface for a helper object of interface I (a font, a
// picture, a sink, a connection point) that answers kIidUnknown and the IIDs given. Made
// with one reference; not counted among a library's live objects.
template <class I>
class RefCounted : public I {
 public:
  explicit RefCounted(std::initializer_list<Guid> iids) : iids_(iids) {}
  explicit RefCounted(std::vector<Guid> iids) : iids_(std::move(iids)) {}
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  HResult QueryInterface(const Guid& iid, void** out) override {
    if (!out) return kPointer;
    *out = nullptr;
    bool known = iid == kIidUnknown;
    for (const Guid& g : iids_) known = known || g == iid;
    if (!known) return kNoInterface;
    AddRef();
    *out = static_cast<I*>(this);
    return kOk;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::vector<Guid> iids_;
  std::atomic<uint32_t> refs_{1};
};

}  // namespace tw::com
