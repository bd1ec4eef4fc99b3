#pragma once

#include <memory>

namespace engine {

// Handed out by objects that can die under a reference (scene objects, components): a Weak<T> built
// from it knows when its target is gone.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  std::weak_ptr<void> Token() const { return token_; }
  void End() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* ptr) : ptr_(ptr), token_(ptr ? ptr->LifeToken() : std::weak_ptr<void>()) {}  // NOLINT
  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
