#pragma once

// The root of every class of the system's own code.
//
// Lifetime: an object carries a reference count that starts at 0 for its one
// owner, the creator. Link() adds an owner, Free() removes one and destroys the
// object when the count is already 0. Code holds objects through TRef<T>, which
// calls Link and Free for it; raw Link/Free stay for the places that hand
// references over by hand. Objects must live on the heap.
//
// Class metadata: every class declares itself with ADV_CLASS (or
// ADV_ABSTRACT_CLASS) and so gets one TAdvClassInfo record: its name, its
// parent's record and, for concrete classes, the function that makes a new
// instance. That record serves the virtual constructor, Clone, IsClassByName,
// CheckAssignable and the class factory.
//
// Reference counts are not atomic: objects pass between threads by hand-over.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class TAdvObject;

// The per-class record. One static instance per class, made on first use.
struct TAdvClassInfo {
  const char* name;
  const TAdvClassInfo* parent;      // none for TAdvObject
  TAdvObject* (*create)();          // none for abstract classes
  std::size_t instance_size;

  // True when this class is `other` or inherits from it (real inheritance).
  bool InheritsFrom(const TAdvClassInfo& other) const;

  // True when this class or one of its ancestors has the name of `other`,
  // ignoring ASCII case. Classes made on either side of a library boundary
  // pass this test even when they are separate copies.
  bool IsClassByName(const TAdvClassInfo& other) const;
  bool IsClassByName(std::string_view other_name) const;

  // A new instance through the virtual constructor; raises EAdvanced for an
  // abstract class.
  TAdvObject* CreateInstance() const;
};

using TAdvClass = const TAdvClassInfo*;

namespace adv_detail {
// Destructors are protected, so "constructible" is asked of a new-expression.
template <class T>
concept HeapConstructible = !std::is_abstract_v<T> && requires { new T(); };

template <class T>
TAdvObject* CreateOf() {
  return new T();
}
template <class T>
constexpr auto CreatorOf() -> TAdvObject* (*)() {
  if constexpr (HeapConstructible<T>) {
    return &CreateOf<T>;
  } else {
    return nullptr;
  }
}
}  // namespace adv_detail

// Declares a class's metadata. Put it first in the class body; it leaves the
// access at public.
#define ADV_CLASS(Name, Parent)                                                     \
 public:                                                                            \
  using inherited = Parent;                                                         \
  static const TAdvClassInfo& ClassInfo() {                                         \
    static const TAdvClassInfo info{#Name, &Parent::ClassInfo(),                    \
                                    ::adv_detail::CreatorOf<Name>(), sizeof(Name)}; \
    return info;                                                                    \
  }                                                                                 \
  const TAdvClassInfo& ClassType() const override { return ClassInfo(); }

// The same for a class whose instances are never made through the record.
#define ADV_ABSTRACT_CLASS(Name, Parent)                                                    \
 public:                                                                                    \
  using inherited = Parent;                                                                 \
  static const TAdvClassInfo& ClassInfo() {                                                 \
    static const TAdvClassInfo info{#Name, &Parent::ClassInfo(), nullptr, sizeof(Name)}; \
    return info;                                                                            \
  }                                                                                         \
  const TAdvClassInfo& ClassType() const override { return ClassInfo(); }

class TAdvObject {
 public:
  static const TAdvClassInfo& ClassInfo();
  virtual const TAdvClassInfo& ClassType() const { return ClassInfo(); }

  TAdvObject() = default;
  TAdvObject(const TAdvObject&) = delete;
  TAdvObject& operator=(const TAdvObject&) = delete;

  // Adds an owner and returns the object itself.
  TAdvObject* Link() {
    ++reference_count_;
    return this;
  }

  // Removes one owner; destroys the object when it had only one.
  void Free();

  // A new instance of this object's own class with this object's state
  // (made through the virtual constructor, then Assign). The caller owns it.
  TAdvObject* Clone() const;

  // True when `source` is of this object's class or a descendant. Raises
  // EAdvAssign "Source not assigned" for no source and "Invalid source type"
  // for a source of another class.
  virtual bool CheckAssignable(const TAdvObject* source) const;

  // Raises this class's own exception with this object as the sender.
  [[noreturn]] virtual void Error(const std::string& method, const std::string& message) const;

  // Copies the state of `source` into this object. Every override calls the
  // inherited one first.
  virtual void Assign(const TAdvObject* source);

  // The name a writing filer stores for the object.
  virtual std::string GetClassName() const { return ClassType().name; }

  // The real class name, whatever GetClassName answers.
  const char* ClassName() const { return ClassType().name; }

  // Bytes the object occupies.
  virtual uint32_t SizeInMemory() const {
    return static_cast<uint32_t>(ClassType().instance_size);
  }

  bool IsClassByName(const TAdvClassInfo& other) const {
    return ClassType().IsClassByName(other);
  }
  bool InheritsFrom(const TAdvClassInfo& other) const { return ClassType().InheritsFrom(other); }

  int32_t ReferenceCount() const { return reference_count_; }

 protected:
  // Only Free destroys: the destructor releases what the object owns.
  virtual ~TAdvObject() = default;

 private:
  int32_t reference_count_ = 0;
};

// Link and Free that accept no object.
template <class T>
T* AdvLink(T* object) {
  if (object) object->Link();
  return object;
}
inline void AdvFree(const TAdvObject* object) {
  if (object) const_cast<TAdvObject*>(object)->Free();
}

// Clone typed as the source; no object gives no object.
template <class T>
T* AdvClone(const T* object) {
  return object ? static_cast<T*>(object->Clone()) : nullptr;
}

// A handle that owns one reference to a counted object.
template <class T>
class TRef {
 public:
  TRef() = default;
  TRef(std::nullptr_t) {}
  // Takes over the reference the caller holds (typically a new object's).
  explicit TRef(T* adopted) : ptr_(adopted) {}
  TRef(const TRef& other) : ptr_(AdvLink(other.ptr_)) {}
  TRef(TRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TRef(const TRef<U>& other) : ptr_(AdvLink(other.get())) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TRef(TRef<U>&& other) noexcept : ptr_(other.release()) {}
  ~TRef() { AdvFree(ptr_); }

  TRef& operator=(TRef other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  // A handle with a new reference to an object someone else owns.
  static TRef Linked(T* borrowed) { return TRef(AdvLink(borrowed)); }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Hands the reference to the caller.
  T* release() { return std::exchange(ptr_, nullptr); }
  void reset(T* adopted = nullptr) { TRef(adopted).swap(*this); }
  void swap(TRef& other) noexcept { std::swap(ptr_, other.ptr_); }

  friend bool operator==(const TRef& a, const TRef& b) { return a.ptr_ == b.ptr_; }
  friend bool operator==(const TRef& a, std::nullptr_t) { return a.ptr_ == nullptr; }

 private:
  T* ptr_ = nullptr;
};

template <class T, class... Args>
TRef<T> MakeRef(Args&&... args) {
  return TRef<T>(new T(std::forward<Args>(args)...));
}

// The object's class is `T` or a descendant (real inheritance).
template <class T>
bool IsA(const TAdvObject* object) {
  return object && object->InheritsFrom(T::ClassInfo());
}

// Downcast that answers no object when the class does not match.
template <class T>
T* AdvCast(TAdvObject* object) {
  return IsA<T>(object) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* AdvCast(const TAdvObject* object) {
  return IsA<T>(object) ? static_cast<const T*>(object) : nullptr;
}
