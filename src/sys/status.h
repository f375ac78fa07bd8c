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
  static Status Error(std::string message) { return Status(Kind::Error, std::move(message)); }
  // A save that wrote nothing because another program changed the file since it was read.
  static Status ForeignChange(std::string message) {
    return Status(Kind::ForeignChange, std::move(message));
  }

  bool ok() const { return kind_ == Kind::Ok; }
  bool foreignChange() const { return kind_ == Kind::ForeignChange; }
  const std::string& message() const { return message_; }

 private:
  enum class Kind { Ok, Error, ForeignChange };
  Status(Kind k, std::string m) : kind_(k), message_(std::move(m)) {}
  Kind kind_ = Kind::Ok;
  std::string message_;
};

}  // namespace tv
