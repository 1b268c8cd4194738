#pragma once

#include <optional>
#include <string>
#include <utility>

namespace installer {

// What a failed operation reports: a description fit to show the user after
// a fixed prefix, such as "open C:\x\payload.zip: Access is denied.".
struct Failure {
  std::string text;
};

// The value of an operation that may fail. Callers test it at once; reading
// the value of a failed outcome, or the failure of a good one, is a bug.
template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}
  Outcome(Failure failure) : failure_(std::move(failure.text)) {}

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return &*value_; }
  const std::string& failure() const { return failure_; }

 private:
  std::optional<T> value_;
  std::string failure_;
};

template <>
class [[nodiscard]] Outcome<void> {
 public:
  Outcome() = default;
  Outcome(Failure failure) : failed_(true), failure_(std::move(failure.text)) {}

  explicit operator bool() const { return !failed_; }
  const std::string& failure() const { return failure_; }

 private:
  bool failed_ = false;
  std::string failure_;
};

}  // namespace installer
