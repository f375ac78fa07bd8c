/*
 * Checks what the operator answered in the link dialogs and turns it into history commands. A
 * command first tests its input and hands back a refusal or an empty result, with the store still
 * untouched; then it builds steps (a link record added, removed or edited, and a list of entry
 * edits by area) and passes them as one Composite to History::Do, which runs them. The store
 * therefore changes only inside Do, and one undo takes back a whole join or kill. The group
 * helpers share one coding by letter: 0 none, 1 full, 2 read-only.
 */
#include "ops/link_commands.h"

#include "config/readers.h"
#include "core/settings.h"
#include "sys/ascii.h"

namespace tv::ops {

const char kNoGroupsSelected[] = "No groups selected!";

// The result only says whether a letter is offered, so a read-only 2 in `extra` becomes 1 here.
std::array<uint8_t, 26> OfferedGroups(const Store& st, const std::array<uint8_t, 26>& extra) {
  std::array<uint8_t, 26> offered = st.GroupsUsed;
  for (size_t g = 0; g < 26; ++g)
    if (extra[g] != 0) offered[g] = 1;
  return offered;
}

// When a letter comes twice the last one wins: "Aa" leaves group A read-only.
std::array<uint8_t, 26> GroupsOfText(std::string_view letters) {
  std::array<uint8_t, 26> t{};
  for (char c : letters) {
    if (c >= 'A' && c <= 'Z') t[static_cast<size_t>(c - 'A')] = 1;
    if (c >= 'a' && c <= 'z') t[static_cast<size_t>(c - 'a')] = 2;
  }
  return t;
}

namespace {

// With `greyedCounts` a box in state 2 counts as chosen, so a link whose groups are all read-only
// still passes.
bool AnyTicked(const GroupBoxes& b, bool greyedCounts) {
  if (b.all == 1 || (greyedCounts && b.all == 2)) return true;
  for (uint8_t v : b.boxes)
    if (v == 1 || (greyedCounts && v == 2)) return true;
  return false;
}

// The access an edit of groups gives (Edit groups, Edit DefaultNodeGroups): "All Groups" ticked
// or greyed raises every read-only group and every group in use to full access; otherwise the
// boxes say.
std::array<uint8_t, 26> EditedGroups(const Store& st, const std::array<uint8_t, 26>& now,
                                     const GroupBoxes& b) {
  if (b.all == 0) return b.boxes;
  // Starts from the present access, not from the boxes. With A=2, B=0 in use, C=0 not in use and
  // D=1, the result is A=1, B=1, C=0, D=1.
  std::array<uint8_t, 26> t = now;
  for (size_t g = 0; g < 26; ++g)
    if (t[g] == 2 || (t[g] == 0 && st.GroupsUsed[g])) t[g] = 1;
  return t;
}

std::string Address(const Session& s, const TFidoAddr& a) {
  return AddrFull(a, s.settings.PointZero);
}

}  // namespace

// `link` is filled as soon as the address can be read, even if the join is then refused because of
// a password on record.
std::string JoinAddressRefusal(const Session& s, const std::string& text, TAreaLink& link) {
  const LinkAnswer a = ReadLinkAnswer(s, text);
  // The message is built anew from the trimmed text, since the one in `a.refused` quotes the text
  // with its blanks.
  if (!a.refused.empty()) return NotAnAddressText(std::string(TrimBlanks(text)));
  link = a.link;
  // A new link starts without the read-only mark; JoinLink sets it area by area.
  link.ReadOnly = 0;
  const TLinkRec* rec = s.store.LinkList.Find(link);
  if (rec && !rec->Password.empty())
    return "Link " + Address(s, link) + " is joined already: sqafix.cfg has its NODE line";
  return {};
}

// Expects a trimmed password: JoinLink trims first, so one made of blanks is refused as empty.
std::string PasswordRefusal(const std::string& password) {
  if (password.empty()) return "No link was joined: its password is empty";
  if (password.find_first_of(" \t\";") != std::string::npos)
    return "A password cannot hold a blank, a TAB, '\"' or ';': the NODE line would split";
  return {};
}

std::string NameRefusal(const Session& s, const std::string& name) {
  if (name.find('"') != std::string::npos)
    return "A SysOp name cannot hold '\"': it would end the name on the NODE line";
  std::string missing;
  if (!s.oem.Utf8ToOemExactly(name, &missing))
    return "The character \"" + missing + "\" has no place in the code page " + s.oem.OemName() +
           " of the configuration files";
  return {};
}

// Only a ticked "All Groups" (1) counts here; a greyed one (2) leaves the boxes to decide, unlike
// in EditedGroups.
std::array<uint8_t, 26> JoinGroups(const Store& st, const GroupBoxes& b) {
  if (b.all == 1) {
    std::array<uint8_t, 26> t{};
    for (size_t g = 0; g < 26; ++g) t[g] = st.GroupsUsed[g] ? 1 : 0;
    return t;
  }
  return b.boxes;
}

// Refusals come before anything is written. After them the password list is written at once,
// outside the history; a failure there is only a warning and the join goes on.
Outcome JoinLink(Session& s, History& h, const NewLink& in, Messages& said) {
  TAreaLink addr;
  const std::string password(TrimBlanks(in.password));
  const std::string name = in.name ? std::string(TrimBlanks(*in.name)) : std::string();
  // All three checks run before the loop starts, the first of them filling `addr`; the first
  // reason in this order is the one reported.
  for (const std::string& why :
       {JoinAddressRefusal(s, in.address, addr), PasswordRefusal(password), NameRefusal(s, name)})
    if (!why.empty()) return Outcome::Refuse(why);
  const std::string text = Address(s, addr);

  auto rec = std::make_unique<TLinkRec>();
  rec->Addr = addr;
  rec->Password = password;
  rec->Name = name;
  rec->Groups = JoinGroups(s.store, in.groups);
  if (in.flags) {
    std::string_view rest = *in.flags;
    while (!rest.empty()) {
      const size_t start = rest.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      // `rest` starts at a non-blank here, so the word has at least one character and `word[0]`
      // below is valid. From "+x y -z" the words "+x" and "-z" are kept.
      const std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
      rest.remove_prefix(word.size());
      if (word[0] == '+' || word[0] == '-') rec->Options.emplace_back(word);
    }
  }
  // The password list gets its line now (it may also say where the password lives).
  if (Status st = AppendPassword(s, *rec, said); !st.ok()) said.Warning(st.message());

  // The areas a new link is subscribed to, read-only in a group it may only read.
  said.Debug("add new link areas:");
  const std::vector<std::string> keys = s.ini.ReadSectionKeys(std::string(kNewLinkAreasSection));
  said.Debug("list areas of " + std::to_string(keys.size()));
  std::vector<LinkEdit> edits;
  std::vector<std::string> lines = {"Join new link " + text};
  // Marks areas that already have an edit, so a tag repeated in the section, even in other case,
  // subscribes the link once.
  std::vector<uint8_t> taken(static_cast<size_t>(s.store.AreaCount()), 0);
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    const std::string tag = UpperAscii(key);
    for (int i = 0; i < s.store.AreaCount(); ++i) {
      const TAreaRec& a = s.store.Area(i);
      if (a.Tag != tag || taken[static_cast<size_t>(i)]) continue;
      taken[static_cast<size_t>(i)] = 1;
      said.Debug("area " + a.Tag);
      const int g = GroupIndex(a.Group);
      // The letter test comes first because GroupAccess indexes a table of 26 with `g`.
      const bool ro = a.Group >= 'A' && a.Group <= 'Z' && GroupAccess(*rec, g) == 2;
      // The slot 0 is not used for an insert: the step finds the place by address order when it
      // runs.
      edits.push_back({LinkEdit::Kind::Insert, i, 0, false, TAreaLink(addr, ro ? 1 : 0)});
      lines.push_back(text + " was added in " + a.Tag);
    }
  }

  // GroupAccess above reads `*rec`, so the record may be moved into its step only from here on.
  std::vector<std::unique_ptr<Step>> steps;
  if (s.store.LinkList.Find(addr)) {
    // A link known from subscriptions only: its record gets what the join gives.
    steps.push_back(EditLinkRecord(addr, LinkFields::Of(*rec)));
  } else {
    steps.push_back(AddLinkRecord(std::move(rec)));
  }
  // The step is told not to log, as `lines` already names each area.
  if (!edits.empty()) steps.push_back(LinkEdits(std::move(edits), false));
  return h.Do(s, std::make_unique<Composite>("Join link", std::move(steps), std::move(lines)));
}

Change KillLink(Session& s, History& h, const TFidoAddr& link) {
  const std::string text = Address(s, link);
  s.log.Debug("start kill link");
  s.log.Debug("kill " + text);
  const int index = s.store.LinkList.IndexOf(link);
  // Without a record there is no command, and the history gains no step.
  if (index < 0) {
    s.log.Debug("all kill end");
    return {};
  }
  s.log.Debug("kill " + text + " " + std::to_string(index));
  // Every entry, from the right of each list so that the slots still to come stay where they
  // are: hand-edited files hold the same link twice.
  std::vector<LinkEdit> edits;
  // With the link in slots 1 and 4, slot 4 is removed first and 1 is still right. Undo walks the
  // edits backwards, putting 1 back before 4.
  for (int i = 0; i < s.store.AreaCount(); ++i) {
    const TAreaRec& a = s.store.Area(i);
    for (bool passive : {false, true}) {
      const TListLink& list = passive ? a.PassiveLinks : a.Links;
      for (size_t j = list.size(); j-- > 0;)
        if (list[j].Addr() == link)
          edits.push_back({LinkEdit::Kind::Remove, i, static_cast<int>(j), passive, {}});
    }
  }
  s.log.Debug("kill in areas end");
  std::vector<std::unique_ptr<Step>> steps;
  if (!edits.empty()) steps.push_back(LinkEdits(std::move(edits), false));
  steps.push_back(RemoveLinkRecord(link));
  s.log.Debug("kill end");
  Change c = h.Do(s, std::make_unique<Composite>(
                         "Kill link", std::move(steps),
                         std::vector<std::string>{"Kill link " + text + " in configs"}));
  s.log.Debug("all kill end");
  return c;
}

Outcome EditLinkName(Session& s, History& h, const TFidoAddr& link, const std::string& name) {
  const TLinkRec* rec = s.store.LinkList.Find(link);
  if (!rec) return {};
  if (std::string why = NameRefusal(s, name); !why.empty()) return Outcome::Refuse(why);
  // The step exchanges the whole set of fields, so the others must be copied from the record or
  // the edit would clear them.
  LinkFields f = LinkFields::Of(*rec);
  f.Name = name;
  return h.Do(
      s, std::make_unique<Composite>(
             "Edit name", EditLinkRecord(link, std::move(f)),
             std::vector<std::string>{"Change link " + Address(s, link) + " name to " + name}));
}

Outcome EditLinkGroups(Session& s, History& h, const TFidoAddr& link, const GroupBoxes& b) {
  const TLinkRec* rec = s.store.LinkList.Find(link);
  if (!rec) return {};
  // Greyed boxes count, so read-only access alone is a valid choice.
  if (!AnyTicked(b, true)) return Outcome::Refuse(kNoGroupsSelected);
  LinkFields f = LinkFields::Of(*rec);
  f.Groups = EditedGroups(s.store, rec->Groups, b);
  f.NoGroupString = 0;  // the link has letters of its own now
  return h.Do(s, std::make_unique<Composite>(
                     "Edit groups", EditLinkRecord(link, std::move(f)),
                     std::vector<std::string>{"Edit link " + Address(s, link) + " groups"}));
}

Outcome EditDefaultGroups(Session& s, History& h, const GroupBoxes& b) {
  if (!s.store.DefaultNodeGroupsSeen) return {};
  if (!AnyTicked(b, true)) return Outcome::Refuse(kNoGroupsSelected);
  // The new table is worked out from the present one before the step is made, so the step carries
  // the finished result.
  return h.Do(s, std::make_unique<Composite>(
                     "Edit default node groups",
                     SetDefaultNodeGroups(EditedGroups(s.store, s.store.DefaultNodeGroups, b)),
                     std::vector<std::string>{"Edit DefaultNodeGroups"}));
}

}  // namespace tv::ops
