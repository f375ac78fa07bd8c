/*
 * A released key is handled in two stages: a lookup turns the key and the Ctrl state into an
 * action without touching a grid, and RunGridAction then calls the matching command. The bindings
 * common to both grids are tried first, so the areas grid can only add keys for which Shared
 * returns None. The links grid adds none of its own.
 */
#include "ui/grid_keys.h"

#include "ui/clipboard.h"
#include "ui/grid_commands.h"
#include "ui/info.h"

namespace tv {
namespace {

// The letter of a letter key, else 0.
char Letter(GridKey key) {
  // Named keys have codes from 0x100 up, above every letter, so the range test alone tells letters
  // apart.
  const int k = static_cast<int>(key);
  return k >= 'A' && k <= 'Z' ? static_cast<char>(k) : '\0';
}

// The bindings both grids share.
GridAction Shared(GridKey key, bool ctrl) {
  if (key == GridKey::F5) return GridAction::Repaint;  // Ctrl held or not
  if (key == GridKey::Space) return GridAction::ReadOnlyKey;
  // Plain Insert and Delete must leave here as None so that the areas grid can bind them: Insert
  // alone adds a link there, while Ctrl+Insert copies on both grids.
  if (!ctrl) return GridAction::None;
  if (key == GridKey::Insert) return GridAction::Copy;
  if (key == GridKey::Enter) return GridAction::FindNext;
  switch (Letter(key)) {
    case 'C':
      return GridAction::Copy;
    case 'R':
      return GridAction::ReadOnlyKey;
    case 'I':
      return GridAction::ShowInfo;
    case 'O':
      return GridAction::Options;
    case 'T':
      return GridAction::Tosser;
    default:
      return GridAction::None;
  }
}

}  // namespace

GridAction StringGrid1KeyUp(GridKey key, bool ctrl) {
  if (const GridAction a = Shared(key, ctrl); a != GridAction::None) return a;
  if (!ctrl) {
    if (key == GridKey::Delete) return GridAction::DeleteLinks;
    if (key == GridKey::Insert) return GridAction::InsertLink;
    return GridAction::None;
  }
  // Ctrl with a key that is not a letter, such as Ctrl+Delete, gives the letter 0 and ends in the
  // default.
  switch (Letter(key)) {
    case 'P':
      return GridAction::PassthruKey;
    case 'E':
      return GridAction::ChangeAddress;
    case 'M':
      return GridAction::MoveAreas;
    case 'Z':
      return GridAction::EditAreaFlags;
    default:
      return GridAction::None;
  }
}

GridAction StringGrid2KeyUp(GridKey key, bool ctrl) { return Shared(key, ctrl); }

// The column comes from the current cell and not from a mouse position, so the click must have
// moved the current cell before this is called.
GridAction StringGrid1DblClick(const AreasGrid& g) {
  const int col = g.Current().Col;
  if (col == g.GroupCol()) return GridAction::EditGroup;
  if (col == g.DescCol()) return GridAction::EditDescription;
  return GridAction::None;
}

// Backspace and Enter are not among these, so they do not count as leaving the search text.
bool IsNavigationKey(GridKey key) {
  switch (key) {
    case GridKey::Left:
    case GridKey::Right:
    case GridKey::Up:
    case GridKey::Down:
    case GridKey::Home:
    case GridKey::End:
    case GridKey::PageUp:
    case GridKey::PageDown:
      return true;
    default:
      return false;
  }
}

// True means that nothing is left for the caller to do, which includes None. It does not tell
// whether the command changed anything.
bool RunGridAction(MainGrids& g, TypeAhead& search, GridAction action) {
  switch (action) {
    case GridAction::None:
      return true;
    case GridAction::Copy:
      toclip(g);
      return true;
    case GridAction::FindNext:
      search.FindNext(g);
      return true;
    case GridAction::Repaint:
      g.Repaint1Click();
      return true;
    case GridAction::DeleteLinks:
      Delete1Click(g);
      return true;
    case GridAction::InsertLink:
      Insert1Click(g);
      return true;
    case GridAction::PassthruKey:
      PassthruKey(g);
      return true;
    case GridAction::ReadOnlyKey:
      ReadOnlyKey(g);
      return true;
    case GridAction::ChangeAddress:
      Edit1Click(g);
      return true;
    case GridAction::ShowInfo:
      ShowInfo(g.session(), g);
      return true;
    // These are listed by name instead of under a default, so a compiler that checks switches over
    // enums can report a new action that has no case.
    case GridAction::Options:
    case GridAction::Tosser:
    case GridAction::MoveAreas:
    case GridAction::EditAreaFlags:
    case GridAction::EditGroup:
    case GridAction::EditDescription:
      break;
  }
  return false;
}

}  // namespace tv
