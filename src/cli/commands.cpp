/*
 * Turns a parsed command line into an edit of the loaded session, saves the result and reports it.
 * MakeOf picks the maker for the command, and the closure it gives back reads its operands, calls
 * the ops layer and returns a Run with the outcome and the report lines. RunCommand runs that
 * closure once, then hands it to SaveChanged, which may run it again after a reload, so a closure
 * must work out everything from the session at each call. Helpers that read operands put their
 * refusal into the Run and return nothing, and the closure then returns that Run as it is. A
 * listing changes nothing and goes through RunList instead.
 */
#include "cli/commands.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "config/load.h"
#include "config/writers.h"
#include "core/settings.h"
#include "ops/area_commands.h"
#include "ops/bulk_commands.h"
#include "ops/link_commands.h"
#include "ops/save.h"
#include "sys/ascii.h"
#include "sys/safefile.h"

namespace tv {
namespace {

// Goes to ShowMessage, not ShowError: a command that found nothing to do still exits with 0.
const char kNothingChanged[] = "никаких изменений не произведено!";

// What a command does to a store, and the lines it reports when it changed something: a pure
// function of the store and the command line, so that it can be made again on the files read
// afresh after another program wrote them.
struct Run {
  // A Run returned untouched stands for nothing to do, as KillLink returns it for a link that is
  // not in the list.
  ops::Outcome outcome;
  // May be filled before the edit is made or even when it is refused; RunCommand prints it only
  // after a change was made and the save went through.
  std::vector<std::string> report;
  // Left at 0, a refusal ends with exit code 2, the code for a bad operand; helpers set 1 where
  // the link or the configuration is at fault.
  int failure = 0;  // not 0: the exit code of a failure said in `outcome`'s refusal
};
using Make = std::function<Run(Session&, ops::History&, Messages&)>;

std::string Addr(const Session& s, const TFidoAddr& a) { return AddrFull(a, s.settings.PointZero); }

// The link operand read against the main address; nullopt (and the run's failure) when it is
// no address.
std::optional<TAreaLink> LinkOperand(const Session& s, const std::string& text, Run& run) {
  // Blanks are trimmed first, so the pieces of a list written as "A, B" parse like single
  // operands. The refusal quotes the text as it was typed.
  const TAreaLink link = ParseLink(TrimBlanks(text), s.store.MainAddr);
  if (!link.IsInvalid()) return link;
  run.outcome = ops::Outcome::Refuse("Error link " + text);
  run.failure = 1;
  return std::nullopt;
}

// The link operand that must be one of the node's links.
const TLinkRec* KnownLink(const Session& s, const std::string& text, Run& run) {
  // The pointer given back leads into the session's own link list, so callers copy the address out
  // of it before they edit the store. A null result means that `run` already holds the refusal.
  const std::optional<TAreaLink> link = LinkOperand(s, text, run);
  if (!link) return nullptr;
  const TLinkRec* rec = s.store.LinkList.Find(*link);
  if (!rec) {
    run.outcome = ops::Outcome::Refuse("Link " + Addr(s, *link) + " is no link of this node");
    run.failure = 1;
  }
  return rec;
}

Make CreateArea(const CommandLine& cl) {
  // Like the other makers' closures, this one keeps a reference to the command line, which must
  // therefore outlive it; RunCommand holds both for the whole run.
  return [&cl](Session& s, ops::History& h, Messages&) {
    // Without --group the new area goes into group "A".
    ops::NewArea a{cl.operands[0], cl.operands[1], "A", std::string()};
    if (auto it = cl.values.find("group"); it != cl.values.end()) a.group = it->second;
    if (auto it = cl.values.find("description"); it != cl.values.end()) a.description = it->second;
    // The report takes the tag from the last area of the store, which relies on the new area being
    // appended at the end. The refusal is tested before change() is read.
    Run r{ops::CreateArea(s, h, a), {}};
    if (!r.outcome.Refused() && r.outcome.change().Any())
      r.report.push_back("Echoarea " + s.store.Area(s.store.AreaCount() - 1).Tag + " created");
    return r;
  };
}

// The areas the bulk command's mask or --group names; nullopt (and a usage refusal in `run`)
// for letters that are no groups.
std::optional<ops::AreaChoice> AreasOf(const CommandLine& cl, Run& run) {
  std::optional<ops::AreaChoice> c;
  // --group wins: when it is given, the mask words are not looked at.
  if (auto it = cl.values.find("group"); it != cl.values.end()) {
    c = ops::GroupChoiceOfLetters(it->second);
    if (!c) run.outcome = ops::Outcome::Refuse("--group takes group letters, not " + it->second);
    return c;
  }
  std::string mask;
  // The words are joined again with single blanks, an excluded word keeping its dash: the words
  // "abc" and "-xyz" become "abc -xyz".
  for (const std::string& w : cl.mask) mask += (mask.empty() ? "" : " ") + w;
  return ops::ReadSubstring(mask);
}

// LINK[,LINK...] read against the main address ("all": every link, where `all` allows it).
std::optional<ops::LinkChoice> LinksOf(const Session& s, const std::string& text, bool all,
                                       Run& run) {
  ops::LinkChoice c;
  // The word is matched in any letter case, but only as the whole operand: "all" inside a comma
  // list is read as an address.
  if (all && UpperAscii(text) == "ALL") {
    c.all = true;
    return c;
  }
  // The bound is <= so that the piece after the last comma is read too, even an empty one. For
  // "A,B" the passes start at 0 and 2; on the second no comma is found, `comma` becomes 3, and
  // `at` = 4 ends the loop. One bad piece refuses the whole list.
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::optional<TAreaLink> link = LinkOperand(s, text.substr(at, comma - at), run);
    if (!link) return std::nullopt;
    c.links.push_back(link->Addr());
    at = comma + 1;
  }
  return c;
}

// The tags of the chosen areas, one line each: what the bulk commands report.
std::vector<std::string> TagLines(Session& s, const std::vector<int>& areas, const char* what) {
  std::vector<std::string> lines;
  for (int i : areas) lines.push_back("Echoarea " + s.store.Area(i).Tag + " " + what);
  return lines;
}

Make DeleteAreas(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const std::optional<ops::AreaChoice> choice = AreasOf(cl, r);
    if (!choice) return r;
    // The tags must be collected before the deletion, while the indexes from ChosenAreas still
    // point at the areas to be deleted. The second call of ChosenAreas below also runs on the
    // unchanged store.
    r.report = TagLines(s, ops::ChosenAreas(s, *choice), "deleted");
    r.outcome = choice->byGroups ? ops::BulkDeleteAreas(s, h, *choice)
                                 : ops::DeleteAreasAt(s, h, ops::ChosenAreas(s, *choice));
    return r;
  };
}

Make BulkLinks(const CommandLine& cl, bool add) {
  return [&cl, add](Session& s, ops::History& h, Messages&) {
    Run r;
    const std::optional<ops::LinkChoice> links = LinksOf(s, cl.operands[0], false, r);
    // A failed link list skips AreasOf, so its refusal is not overwritten; a choice that is set
    // also proves that `links` can be dereferenced below. Passthru and ReadOnly chain their
    // operands in the same way.
    const std::optional<ops::AreaChoice> choice = links ? AreasOf(cl, r) : std::nullopt;
    if (!choice) return r;
    // Each area that gains or loses one of the links, with those links.
    for (int i : ops::ChosenAreas(s, *choice)) {
      const TAreaRec& a = s.store.Area(i);
      std::string changed;
      for (const TFidoAddr& l : links->links) {
        // The report is worked out from the store as it is before the edit, so this loop must stay
        // ahead of ops::BulkLinks.
        const bool has = std::any_of(a.Links.begin(), a.Links.end(),
                                     [&](const TAreaLink& e) { return e.Addr() == l; });
        // Adding names the links the area lacks, removing those it has. With links A and B and an
        // area that holds only A, --add-link reports B and --delete-link reports A.
        if (has != add) changed += " " + Addr(s, l);
      }
      if (!changed.empty())
        r.report.push_back("Echoarea " + a.Tag + (add ? ": added" : ": removed") + changed);
    }
    r.outcome = ops::BulkLinks(s, h, add, *choice, *links);
    return r;
  };
}

std::optional<ops::FlagMode> ModeOf(const std::string& word, Run& run) {
  // Upper-cased for the comparison only; the refusal shows the word as typed and leaves `failure`
  // at 0, so the exit code is 2.
  const std::string w = UpperAscii(word);
  if (w == "SET") return ops::FlagMode::Set;
  if (w == "CLEAR") return ops::FlagMode::Clear;
  if (w == "CHANGE") return ops::FlagMode::Change;
  run.outcome = ops::Outcome::Refuse("set, clear or change, not " + word);
  return std::nullopt;
}

Make Passthru(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const std::optional<ops::FlagMode> mode = ModeOf(cl.operands[0], r);
    const std::optional<ops::AreaChoice> choice = mode ? AreasOf(cl, r) : std::nullopt;
    if (!choice) return r;
    for (int i : ops::ChosenAreas(s, *choice)) {
      const TAreaRec& a = s.store.Area(i);
      // Change turns each area over by its own state, so one run can set some areas and clear
      // others. Areas already in the wanted state get no line: Set on one passthru and one
      // ordinary area reports just the second. It reads the flags before ops::BulkPassthru alters
      // them.
      const bool on = *mode == ops::FlagMode::Change ? !a.Passthru : *mode == ops::FlagMode::Set;
      if (on != (a.Passthru != 0))
        r.report.push_back("Echoarea " + a.Tag + (on ? ": passthru" : ": not passthru"));
    }
    r.outcome = ops::BulkPassthru(s, h, *mode, *choice);
    return r;
  };
}

Make ReadOnly(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const std::optional<ops::FlagMode> mode = ModeOf(cl.operands[0], r);
    const std::optional<ops::LinkChoice> links =
        mode ? LinksOf(s, cl.operands[1], true, r) : std::nullopt;
    const std::optional<ops::AreaChoice> choice = links ? AreasOf(cl, r) : std::nullopt;
    if (!choice) return r;
    for (int i : ops::ChosenAreas(s, *choice)) {
      const TAreaRec& a = s.store.Area(i);
      // Change can set some links of an area and clear others, so the two kinds are gathered apart
      // and one area may give two lines.
      std::string set, cleared;
      for (const TAreaLink& e : a.Links) {
        // With "all" the address list is empty and must not be searched, or every link would be
        // skipped. A named link that the area does not have simply gives no entry.
        if (!links->all &&
            std::find(links->links.begin(), links->links.end(), e.Addr()) == links->links.end())
          continue;
        const bool on = *mode == ops::FlagMode::Change ? !e.ReadOnly : *mode == ops::FlagMode::Set;
        if (on != (e.ReadOnly != 0)) (on ? set : cleared) += " " + Addr(s, e);
      }
      if (!set.empty()) r.report.push_back("Echoarea " + a.Tag + ": R/O" + set);
      if (!cleared.empty()) r.report.push_back("Echoarea " + a.Tag + ": not R/O" + cleared);
    }
    r.outcome = ops::BulkReadOnly(s, h, *mode, *choice, *links);
    return r;
  };
}

Make Purge(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const std::optional<ops::AreaChoice> choice = AreasOf(cl, r);
    if (!choice) return r;
    // A value given sets the row, "-" clears it, a row not given stays.
    ops::PurgeRows rows;
    // The position of a key here is the index of its row in PurgeRows, so this order must agree
    // with the one ops::EditPurge expects.
    const char* const keys[] = {"skip", "msgs", "days"};
    for (size_t k = 0; k < 3; ++k) {
      auto it = cl.values.find(keys[k]);
      if (it == cl.values.end()) continue;
      rows[k] = it->second == "-" ? ops::PurgeRow{0, ""} : ops::PurgeRow{1, it->second};
    }
    const std::vector<int> areas = ops::ChosenAreas(s, *choice);
    // The old limits are copied as values, since EditPurge changes the records in place. The
    // report compares them with the new ones rather than predicting the result from the option
    // texts.
    std::vector<ops::AreaPurge> before;
    for (int i : areas) {
      const TAreaRec& a = s.store.Area(i);
      before.push_back({i, a.MaxMsgs, a.SkipMsgs, a.MaxDays, a.SquishBase});
    }
    r.outcome = ops::EditPurge(s, h, areas, rows);
    for (const ops::AreaPurge& b : before) {
      const TAreaRec& a = s.store.Area(b.area);
      // Areas whose three limits came out the same are left out of the report.
      if (a.MaxMsgs == b.MaxMsgs && a.SkipMsgs == b.SkipMsgs && a.MaxDays == b.MaxDays) continue;
      std::string v;
      // A negative limit counts as not set and is left out, while 0 is printed. Skip -1, messages
      // 500 and days 30 give " -$m500 -$d30"; with all three negative the line ends in a bare "
      // -$".
      for (auto [flag, value] :
           {std::pair{"-$s", a.SkipMsgs}, {"-$m", a.MaxMsgs}, {"-$d", a.MaxDays}})
        if (value >= 0) v += " " + std::string(flag) + std::to_string(value);
      r.report.push_back("Echoarea " + a.Tag + ":" + (v.empty() ? " -$" : v));
    }
    return r;
  };
}

Make KillLink(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const std::optional<TAreaLink> link = LinkOperand(s, cl.operands[0], r);
    if (!link) return r;
    if (!s.store.LinkList.Find(*link)) return r;  // no such link: nothing to do
    const std::string text = Addr(s, *link);
    for (const auto& a : s.store.AreaList) {
      // One flag covers both the active and the passive list, so an area that holds the link in
      // both is reported once. The search must come before ops::KillLink takes the link out.
      bool holds = false;
      for (const TListLink* list : {&a->Links, &a->PassiveLinks})
        for (const TAreaLink& l : *list) holds = holds || l.Addr() == *link;
      if (holds) r.report.push_back("Link " + text + " removed from " + a->Tag);
    }
    r.report.push_back("Link " + text + " killed");
    r.outcome = ops::KillLink(s, h, *link);
    return r;
  };
}

Make JoinLink(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages& said) {
    Run r;
    // Parsed here only to refuse a bad address with exit code 1; ops::JoinLink receives the
    // operand's text, not this value.
    const std::optional<TAreaLink> link = LinkOperand(s, cl.operands[0], r);
    if (!link) return r;
    ops::NewLink in;
    in.address = cl.operands[0];
    // at() throws when the key is absent, so the parser must have made sure that --password was
    // given.
    in.password = cl.values.at("password");
    auto value = [&](const char* key, std::string def) {
      auto it = cl.values.find(key);
      return it == cl.values.end() ? def : it->second;
    };
    in.name = value("name", "SysOp");
    // Without --groups the letters come from the settings, as the flags below do in every case.
    in.groups.boxes = ops::GroupsOfText(value("groups", ReadSettingText(s.ini, kNewLinkGroups)));
    in.flags = ReadSettingText(s.ini, kNewLinkFlags);
    r.outcome = ops::JoinLink(s, h, in, said);
    if (r.outcome.Refused()) return r;
    // The report is the change's own log, which is read only once the refusal has been ruled out.
    for (const std::string& line : r.outcome.change().log.List()) r.report.push_back(line);
    return r;
  };
}

Make LinkName(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const TLinkRec* rec = KnownLink(s, cl.operands[0], r);
    if (!rec) return r;
    // Copied by value, because the edit may alter the record `rec` points to.
    const TFidoAddr link = rec->Addr.Addr();
    r.outcome = ops::EditLinkName(s, h, link, cl.operands[1]);
    // Added even when the name was already the same; RunCommand then finds no change and does not
    // print it.
    r.report.push_back("Link " + Addr(s, link) + " name: " + cl.operands[1]);
    return r;
  };
}

Make LinkGroups(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const TLinkRec* rec = KnownLink(s, cl.operands[0], r);
    if (!rec) return r;
    const TFidoAddr link = rec->Addr.Addr();
    r.outcome = ops::EditLinkGroups(s, h, link, {ops::GroupsOfText(cl.operands[1]), 0});
    // Looked up afresh after the edit, so the line shows the groups as the store now holds them,
    // not the letters typed.
    if (const TLinkRec* now = s.store.LinkList.Find(link))
      r.report.push_back("Link " + Addr(s, link) + " groups: " + GroupText(*now));
    return r;
  };
}

Make DefaultGroups(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    // The edit needs an existing statement to work on. This is a fault of the configuration and
    // not of the operand, hence exit code 1.
    if (!s.store.DefaultNodeGroupsSeen) {
      r.outcome = ops::Outcome::Refuse(SqafixCfgPath(s.ini) +
                                       " has no DEFAULTNODEGROUPS statement to change");
      r.failure = 1;
      return r;
    }
    r.outcome = ops::EditDefaultGroups(s, h, {ops::GroupsOfText(cl.operands[0]), 0});
    r.report.push_back("DefaultNodeGroups " + GroupLetters(s.store.DefaultNodeGroups));
    return r;
  };
}

Make MakeOf(const CommandLine& cl) {
  // Whatever leaves the switch is run as DefaultGroups, so a new command needs a case of its own.
  // List is taken out earlier by RunCommand, whose contract also rules out None.
  switch (cl.command) {
    case Command::CreateArea:
      return CreateArea(cl);
    case Command::DeleteAreas:
      return DeleteAreas(cl);
    case Command::KillLink:
      return KillLink(cl);
    case Command::JoinLink:
      return JoinLink(cl);
    case Command::LinkName:
      return LinkName(cl);
    case Command::LinkGroups:
      return LinkGroups(cl);
    case Command::AddLink:
      return BulkLinks(cl, true);
    case Command::DeleteLink:
      return BulkLinks(cl, false);
    case Command::Passthru:
      return Passthru(cl);
    case Command::ReadOnly:
      return ReadOnly(cl);
    case Command::Purge:
      return Purge(cl);
    case Command::DefaultGroups:
    case Command::List:
    case Command::None:
      break;
  }
  return DefaultGroups(cl);
}

// Saves the files the change touched. When another program has changed one since it was read,
// the files are read again (the locks keep other Tallivars out meanwhile) and the change made
// again on what they hold now, so that neither change is lost. `run` follows the files read
// last.
Status SaveChanged(Session& s, ops::History& h, const Make& make, Run& run) {
  // Both locks are held until the function returns, so the save, the reload and the repeated
  // change all happen under them. A lock that cannot be had ends the run before anything is
  // written.
  SaveLock squishLock(ops::SavePath(s, ops::FileSide::Squish));
  if (!squishLock.status().ok()) return squishLock.status();
  SaveLock sqaLock(ops::SavePath(s, ops::FileSide::SqaFix));
  if (!sqaLock.status().ok()) return sqaLock.status();
  s.laterSaves = false;  // the run ends after this save
  Messages said;
  // Attempts 0 to 10 make at most eleven rounds of saving; if the files have still been changed by
  // another program on the last one, that status is returned as the failure.
  for (int attempt = 0;; ++attempt) {
    // Taken once per round, so both SaveFile calls are given the same value even if the first save
    // alters the flag in the store.
    const bool sqa = s.store.SqaChanged;
    Status st;
    for (ops::FileSide side : {ops::FileSide::Squish, ops::FileSide::SqaFix}) {
      const bool changed = side == ops::FileSide::Squish ? s.store.SquishChanged : sqa;
      if (changed) st = ops::SaveFile(s, h, side, SaveMode::Checked, sqa, said);
      Speak(s, said);
      // A failed Squish save keeps the SqaFix side from being written in this round.
      if (!st.ok()) break;
    }
    // Only a foreign change is worth another round; success and other errors are returned at once.
    if (!st.foreignChange() || attempt == 10) return st;
    if (Status read = ops::Reload(s, h, said); !read.ok()) {
      Speak(s, said);
      return read;
    }
    Speak(s, said);
    // Replaces the caller's Run, so the report and the exit code describe the change made on the
    // files just read.
    run = make(s, h, said);
    Speak(s, said);
    // Ok here means only that nothing is left to save. The repeated change may have been refused,
    // which RunCommand has to test for after this call.
    if (run.outcome.Refused() || !run.outcome.change().Any()) return Status::Ok();
  }
}

// --list: the chosen areas' tags, each between the before and after texts, to the file
// --output names (written safely; its full path is said) or to standard output.
int RunList(Session& s, const CommandLine& cl) {
  // Serves only to carry the refusal out of AreasOf.
  Run r;
  const std::optional<ops::AreaChoice> choice = AreasOf(cl, r);
  if (!choice) {
    s.platform.ShowError(r.outcome.Why());
    return 2;
  }
  auto value = [&](const char* key) {
    auto it = cl.values.find(key);
    return it == cl.values.end() ? std::string() : it->second;
  };
  const std::vector<int> areas = ops::ChosenAreas(s, *choice);
  const std::string output = value("output");
  if (output.empty()) {
    std::string text;
    for (int i : areas) text += value("before") + s.store.Area(i).Tag + value("after") + "\n";
    // The last line feed is cut because ConsolePlatform adds one itself. An empty choice prints
    // nothing at all, not even a blank line, and still exits with 0.
    if (!text.empty()) s.platform.ShowMessage(text.substr(0, text.size() - 1));
    return 0;
  }
  if (Status st = WriteSomeLst(s, areas, value("before"), value("after"), output); !st.ok()) {
    s.platform.ShowError(st.message());
    return 1;
  }
  // -v silences only this confirmation; a listing sent to standard output is the result itself and
  // is printed regardless.
  if (cl.quiet == 0)
    s.platform.ShowMessage(std::to_string(areas.size()) + " areas listed in " +
                           std::filesystem::absolute(output).string());
  return 0;
}

}  // namespace

int RunCommand(Session& s, const CommandLine& cl) {
  if (cl.command == Command::List) return RunList(s, cl);
  s.log.Line("command-line interface: --" + CommandName(cl.command));
  ops::History none(0);  // a command-line run keeps no history
  const Make make = MakeOf(cl);
  Messages said;
  Run run = make(s, none, said);
  Speak(s, said);
  // The order of the branches below matters: the save runs inside a condition and may replace
  // `run`, so the refusal is tested once before it and again after it.
  int exitCode = 0;
  if (run.outcome.Refused()) {
    s.log.Line(run.outcome.Why());
    s.platform.ShowError(run.outcome.Why());
    exitCode = run.failure ? run.failure : 2;
  } else if (!run.outcome.change().Any()) {
    // Still said with -v, which hides only reports; -va hides it too.
    if (cl.quiet <= 1) s.platform.ShowMessage(kNothingChanged);
  } else if (Status saved = SaveChanged(s, none, make, run); !saved.ok()) {
    // A save that failed must not look like success to the script that ran us.
    s.log.Line(saved.message());
    s.platform.ShowError(saved.message());
    exitCode = 1;
  } else if (run.outcome.Refused()) {
    s.platform.ShowError(run.outcome.Why());  // the files read again no longer take it
    exitCode = run.failure ? run.failure : 2;
  } else if (cl.quiet == 0) {
    std::string report;
    // Lines are parted by CR, which ConsolePlatform turns into line feeds, so the whole report is
    // one message.
    for (const std::string& line : run.report) report += (report.empty() ? "" : "\r") + line;
    if (!report.empty()) s.platform.ShowMessage(report);
  }
  s.log.Line("Shutdown RUK");
  s.log.Line("");
  return exitCode;
}

}  // namespace tv
