#include "cli/commands.h"

#include <functional>
#include <optional>

#include "config/load.h"
#include "core/settings.h"
#include "ops/area_commands.h"
#include "ops/link_commands.h"
#include "ops/save.h"
#include "sys/ascii.h"
#include "sys/safefile.h"

namespace tv {
namespace {

const char kNothingChanged[] = "никаких изменений не произведено!";

// What a command does to a store, and the lines it reports when it changed something: a pure
// function of the store and the command line, so that it can be made again on the files read
// afresh after another program wrote them.
struct Run {
  ops::Outcome outcome;
  std::vector<std::string> report;
  int failure = 0;  // not 0: the exit code of a failure said in `outcome`'s refusal
};
using Make = std::function<Run(Session&, ops::History&, Messages&)>;

std::string Addr(const Session& s, const TFidoAddr& a) { return AddrFull(a, s.settings.PointZero); }

// The link operand read against the main address; nullopt (and the run's failure) when it is
// no address.
std::optional<TAreaLink> LinkOperand(const Session& s, const std::string& text, Run& run) {
  const TAreaLink link = ParseLink(TrimBlanks(text), s.store.MainAddr);
  if (!link.IsInvalid()) return link;
  run.outcome = ops::Outcome::Refuse("Error link " + text);
  run.failure = 1;
  return std::nullopt;
}

// The link operand that must be one of the node's links.
const TLinkRec* KnownLink(const Session& s, const std::string& text, Run& run) {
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
  return [&cl](Session& s, ops::History& h, Messages&) {
    ops::NewArea a{cl.operands[0], cl.operands[1], "A", std::string()};
    if (auto it = cl.values.find("group"); it != cl.values.end()) a.group = it->second;
    if (auto it = cl.values.find("description"); it != cl.values.end()) a.description = it->second;
    Run r{ops::CreateArea(s, h, a), {}};
    if (!r.outcome.Refused() && r.outcome.change().Any())
      r.report.push_back("Echoarea " + s.store.Area(s.store.AreaCount() - 1).Tag + " created");
    return r;
  };
}

Make DeleteAreas(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    std::string mask;
    for (const std::string& w : cl.operands) mask += " " + UpperAscii(w);
    s.substr.ParseSubstrExpr(mask);
    std::vector<int> areas;
    Run r;
    for (int i = 0; i < s.store.AreaCount(); ++i) {
      if (!s.substr.possubstr(s.store.Area(i).Tag)) continue;
      areas.push_back(i);
      r.report.push_back("Echoarea " + s.store.Area(i).Tag + " deleted");
    }
    r.outcome = ops::DeleteAreasAt(s, h, std::move(areas));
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
    const std::optional<TAreaLink> link = LinkOperand(s, cl.operands[0], r);
    if (!link) return r;
    ops::NewLink in;
    in.address = cl.operands[0];
    in.password = cl.values.at("password");
    auto value = [&](const char* key, std::string def) {
      auto it = cl.values.find(key);
      return it == cl.values.end() ? def : it->second;
    };
    in.name = value("name", "SysOp");
    in.groups.boxes = ops::GroupsOfText(value("groups", ReadSettingText(s.ini, kNewLinkGroups)));
    in.flags = ReadSettingText(s.ini, kNewLinkFlags);
    r.outcome = ops::JoinLink(s, h, in, said);
    if (r.outcome.Refused()) return r;
    for (const std::string& line : r.outcome.change().log.List()) r.report.push_back(line);
    return r;
  };
}

Make LinkName(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
    const TLinkRec* rec = KnownLink(s, cl.operands[0], r);
    if (!rec) return r;
    const TFidoAddr link = rec->Addr.Addr();
    r.outcome = ops::EditLinkName(s, h, link, cl.operands[1]);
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
    if (const TLinkRec* now = s.store.LinkList.Find(link))
      r.report.push_back("Link " + Addr(s, link) + " groups: " + GroupText(*now));
    return r;
  };
}

Make DefaultGroups(const CommandLine& cl) {
  return [&cl](Session& s, ops::History& h, Messages&) {
    Run r;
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
    case Command::DefaultGroups:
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
  SaveLock squishLock(ops::SavePath(s, ops::FileSide::Squish));
  if (!squishLock.status().ok()) return squishLock.status();
  SaveLock sqaLock(ops::SavePath(s, ops::FileSide::SqaFix));
  if (!sqaLock.status().ok()) return sqaLock.status();
  s.laterSaves = false;  // the run ends after this save
  Messages said;
  for (int attempt = 0;; ++attempt) {
    const bool sqa = s.store.SqaChanged;
    Status st;
    for (ops::FileSide side : {ops::FileSide::Squish, ops::FileSide::SqaFix}) {
      const bool changed = side == ops::FileSide::Squish ? s.store.SquishChanged : sqa;
      if (changed) st = ops::SaveFile(s, h, side, SaveMode::Checked, sqa, said);
      Speak(s, said);
      if (!st.ok()) break;
    }
    if (!st.foreignChange() || attempt == 10) return st;
    if (Status read = ops::Reload(s, h, said); !read.ok()) {
      Speak(s, said);
      return read;
    }
    Speak(s, said);
    run = make(s, h, said);
    Speak(s, said);
    if (run.outcome.Refused() || !run.outcome.change().Any()) return Status::Ok();
  }
}

}  // namespace

int RunCommand(Session& s, const CommandLine& cl) {
  s.log.Line("command-line interface: --" + CommandName(cl.command));
  ops::History none(0);  // a command-line run keeps no history
  const Make make = MakeOf(cl);
  Messages said;
  Run run = make(s, none, said);
  Speak(s, said);
  int exitCode = 0;
  if (run.outcome.Refused()) {
    s.log.Line(run.outcome.Why());
    s.platform.ShowError(run.outcome.Why());
    exitCode = run.failure ? run.failure : 2;
  } else if (!run.outcome.change().Any()) {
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
    for (const std::string& line : run.report) report += (report.empty() ? "" : "\r") + line;
    if (!report.empty()) s.platform.ShowMessage(report);
  }
  s.log.Line("Shutdown RUK");
  s.log.Line("");
  return exitCode;
}

}  // namespace tv
