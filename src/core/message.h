// What a reader or writer has to say, as values. Readers and writers never show or log
// anything: they collect their messages in the order they arise and return them, and the layer
// that talks to the operator shows and logs them (Speak, core/session.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tv {

enum class MessageKind : uint8_t {
  Report,   // shown in a message box and logged (a word of a file that does not read)
  Notice,   // shown in a message box only
  Warning,  // shown in a warning box only
  Log,      // a line of the log only
  Debug,    // a line of the log when the Debug setting is on
};

struct Message {
  MessageKind kind = MessageKind::Log;
  std::string text;  // the program's words, as shown and logged
  std::string file;  // the file it is about; empty when it names none
  int line = 0;      // the line of `file` it is about, from 1; 0 when it names none

  friend bool operator==(const Message&, const Message&) = default;
};

// Messages in the order they arose.
class Messages {
 public:
  void Add(MessageKind kind, std::string text, std::string file = {}, int line = 0) {
    list_.push_back(Message{kind, std::move(text), std::move(file), line});
  }
  void Report(std::string text, std::string file = {}, int line = 0) {
    Add(MessageKind::Report, std::move(text), std::move(file), line);
  }
  void Notice(std::string text) { Add(MessageKind::Notice, std::move(text)); }
  void Warning(std::string text, std::string file = {}) {
    Add(MessageKind::Warning, std::move(text), std::move(file));
  }
  void Log(std::string text, std::string file = {}, int line = 0) {
    Add(MessageKind::Log, std::move(text), std::move(file), line);
  }
  // Producers that would write many Debug lines ask the log whether they are wanted first.
  void Debug(std::string text) { Add(MessageKind::Debug, std::move(text)); }
  // Appends `more` after the messages here.
  void Append(Messages&& more);

  bool empty() const { return list_.empty(); }
  size_t size() const { return list_.size(); }
  const Message& operator[](size_t i) const { return list_[i]; }
  std::vector<Message>::const_iterator begin() const { return list_.begin(); }
  std::vector<Message>::const_iterator end() const { return list_.end(); }
  void clear() { list_.clear(); }

 private:
  std::vector<Message> list_;
};

inline void Messages::Append(Messages&& more) {
  if (list_.empty()) {
    list_ = std::move(more.list_);
  } else {
    list_.insert(list_.end(), std::make_move_iterator(more.list_.begin()),
                 std::make_move_iterator(more.list_.end()));
  }
  more.list_.clear();
}

}  // namespace tv
