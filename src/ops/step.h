// A step of the undo history, the few primitive steps every command is made of (primitives.h),
// and the composite that makes a command of them: it runs its steps in order and undoes them in
// reverse. A step holds only what it changed (a hub holds a million subscriptions, so no step
// copies the store), and can say what it did in the terms of the files, so that the steps not
// yet saved can be made again on the store read afresh from disk.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ops/change.h"

namespace tv::ops {

// One change of a step in the terms of the files: areas by tag, links by address, the value a
// flag or a field has after the step.
struct FileEdit {
  enum class Kind : uint8_t {
    ReadOnly,       // the subscription of `link` to area `tag` is read-only when `on`
    Passthru,       // area `tag` is passthru when `on`
    Subscribe,      // `link` is subscribed to area `tag`, read-only when `on`
    Unsubscribe,    // `link` is no longer subscribed to area `tag`
    Unpassive,      // `link` is no longer a passive link of area `tag`
    Readdress,      // the subscription of `link` to area `tag` has the address `to` instead
    Group,          // area `tag` has the group `group`
    AddArea,        // `area` was added after the area `after` (first of all when empty)
    RemoveArea,     // area `tag` was removed
    Order,          // the areas stand in the order of `tags`
    AddLink,        // the link record `record` was added
    RemoveLink,     // the link record of `link` was removed
    EditLink,       // the link record of `link` holds the password, name, groups and options of
                    // `record` (`was` before the step)
    Description,    // area `tag` has the description `text` (none when not `on`)
    DefaultGroups,  // the default node groups are `table`
    Purge,          // area `tag` has the purge values `numbers` (MaxMsgs, SkipMsgs, MaxDays,
                    // SquishBase; `wasNumbers` before the step)
  };
  Kind kind = Kind::ReadOnly;
  std::string tag;
  TFidoAddr link{};
  TFidoAddr to{};
  bool on = false;
  char group = ' ';
  std::string after;
  std::shared_ptr<const TAreaRec> area;
  std::shared_ptr<const TLinkRec> record;
  std::shared_ptr<const TLinkRec> was;
  std::vector<std::string> tags;
  std::string text;
  std::array<uint8_t, 26> table{};
  std::array<int32_t, 4> numbers{};
  std::array<int32_t, 4> wasNumbers{};
};
using FileEdits = std::vector<FileEdit>;

// One change, able to make it again and to take it back. A step is run only on the store it
// left behind: the store as it stood after the step (to undo it) or before it (to redo it), so
// that positions in AreaList and in an area's Links stay valid.
class Step {
 public:
  virtual ~Step() = default;
  // Makes the change (its first run too) and adds to `c` what it did: the facts, the sides of
  // the files it touched, its log lines.
  virtual void Redo(Session& s, Change& c) = 0;
  // Takes the change back and adds that to `c`; the log lines are the step's own, in reverse
  // order (the history writes "Undo " before each).
  virtual void Undo(Session& s, Change& c) = 0;
  // Roughly what the step holds, for the history's memory bound.
  virtual size_t Bytes() const { return sizeof(*this); }
  // What the step did, in the terms of the files, read from the store as it stands right after
  // the step (which it leaves as it found it). nullopt: the step cannot be made again on another
  // store.
  virtual std::optional<FileEdits> InFileTerms(Session& s) = 0;
};

// A command: its name for the Edit menu ("Insert link"), the log lines it writes before those
// of its steps, and its steps, run in order and undone in reverse.
class Composite final : public Step {
 public:
  Composite(std::string name, std::vector<std::unique_ptr<Step>> steps,
            std::vector<std::string> lines = {});
  // One step as a command of its own.
  Composite(std::string name, std::unique_ptr<Step> step, std::vector<std::string> lines = {});

  const std::string& Name() const { return name_; }
  bool Empty() const { return steps_.empty(); }

  void Redo(Session& s, Change& c) override;
  void Undo(Session& s, Change& c) override;
  size_t Bytes() const override;
  // The steps' terms in order, each read right after its own step: the later steps are taken
  // back for the earlier ones and made again.
  std::optional<FileEdits> InFileTerms(Session& s) override;

 private:
  void Lines(Change& c, bool reversed) const;

  std::string name_;
  std::vector<std::unique_ptr<Step>> steps_;
  std::vector<std::string> lines_;
};

}  // namespace tv::ops
