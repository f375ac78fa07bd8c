// Errors as values: readers and writers return a Status; only the layer that talks to the
// operator turns it into a message box or a console line.
#pragma once

#include <string>
#include <utility>

namespace tv {

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string m) : failed_(true), message_(std::move(m)) {}
  bool failed_ = false;
  std::string message_;
};

}  // namespace tv
