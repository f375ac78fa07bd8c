// The main window's editing menus: Edit › Undo and Redo, the "Areas" and "Links" menus that
// follow the selection each time they open, the context menu PopupMenu1, the four sorts and the
// find dialog. The states come from ui/menu_states; the commands from ui/grid_commands.
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>

#include "ui/grid_commands.h"
#include "ui/qt/find_dialog.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"

namespace tv {
namespace {

// The context menu's items, by object name, in menu order.
struct PopupItem {
  const char* name;
  const char* caption;
  // Set for the two flag items, whose tick shows the state that PopupMenu1Popup fetches.
  bool checkable;
};
// The order is fixed: BuildPopupMenu and PopupMenu1Popup address the items by position, 0 to 5. An
// item inserted or moved here needs the same change in both, and the first three must stay the
// link items.
constexpr PopupItem kPopupItems[] = {
    {"Insertnewlink1", "Insert new link ...", false},
    {"Removelink1", "Remove link", false},
    {"Editcurrentlink1", "Edit current link", false},
    {"ReadOnly2", "ReadOnly", true},
    {"Passthru2", "Passthru", true},
    {"Info1", "Info", false},
};

// Setting the tick from code does not emit triggered, to which the commands are connected, so
// bringing an item up to date never runs its command.
void SetState(QAction* a, const ItemState& st) {
  a->setEnabled(st.enabled);
  a->setChecked(st.checked);
}

}  // namespace

// Needs the menus and the tool bar to be built already, as every action is looked up by name and
// used without a null test.
void MainWindow::ConnectEditing() {
  // Returns the action so that a call can go on to set it up, as the two flag items do with
  // setCheckable.
  auto on = [this](const char* name, auto handler) {
    QAction* a = findChild<QAction*>(QString::fromUtf8(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  on("Undo1", [this] { tv::Undo1Click(grids_); });
  on("Redo1", [this] { tv::Redo1Click(grids_); });
  // A click flips the tick of a checkable action by itself; Areas1Click sets it again from the
  // grids' state when the menu next opens.
  on("Passthru1", [this] { tv::Passthru1Click(grids_); })->setCheckable(true);
  on("ReadOnly1", [this] { tv::ReadOnly1Click(grids_); })->setCheckable(true);
  // Ctrl+Tab and Ctrl+Shift+Tab switch between the two pages (the grids would take them for a
  // Tab).
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
    auto* next = new QShortcut(keys, this);
    // With two pages, forward and backward are the same step, so both keys share it: 1 - 0 gives
    // page 1 and 1 - 1 gives page 0.
    connect(next, &QShortcut::activated, this,
            [this] { pages_->setCurrentIndex(1 - pages_->currentIndex()); });
  }
  on("Insert1", [this] { tv::Insert1Click(grids_); });
  on("Delete1", [this] { tv::Delete1Click(grids_); });
  on("Edit1", [this] { tv::Edit1Click(grids_); });
  on("byName1", [this] { SortAreas1Click(grids_, AreaSortOrder::ByName); });
  on("byGroup1", [this] { SortAreas1Click(grids_, AreaSortOrder::ByGroup); });
  on("byDescription1", [this] { SortAreas1Click(grids_, AreaSortOrder::ByDescription); });
  on("byNumberoflinks1", [this] { SortAreas1Click(grids_, AreaSortOrder::ByLinkCount); });
  on("Find1", [this] { Find1Click(); });
  // BuildToolBar left this button disabled for want of a handler; from here on it does the same as
  // the menu item.
  on("ToolButton4", [this] { Find1Click(); });
  // aboutToShow is emitted just before a menu appears, so the user sees states computed for the
  // present selection.
  connect(areasMenu_, &QMenu::aboutToShow, this, &MainWindow::Areas1Click);
  connect(findChild<QMenu*>(QStringLiteral("Points1")), &QMenu::aboutToShow, this,
          &MainWindow::Points1Click);
  BuildPopupMenu();
}

// Copies the history's state into the two items. A disabled action's shortcut does not fire
// either, so the enabled flags govern the Undo and Redo keys as well as the menu.
void MainWindow::RefreshEditMenu() {
  const UndoState st = EditMenuState(grids_);
  QAction* undo = findChild<QAction*>(QStringLiteral("Undo1"));
  QAction* redo = findChild<QAction*>(QStringLiteral("Redo1"));
  undo->setText(QString::fromStdString(st.undoText));
  undo->setEnabled(st.canUndo);
  redo->setText(QString::fromStdString(st.redoText));
  redo->setEnabled(st.canRedo);
}

// Makes an item either a plain command (None) or the parent of a three-action sub-menu. It runs at
// each opening of the menu and builds the sub-menu anew, so captions and handlers always match the
// current selection.
void MainWindow::SetSelectionItems(QAction* item, SelectionItems which) {
  if (QMenu* old = item->menu()) {
    // The old sub-menu is detached first and deleted only once control is back in the event loop,
    // so nothing still working with it loses it midway.
    item->setMenu(static_cast<QMenu*>(nullptr));
    old->deleteLater();
  }
  // A plain command can carry a tick; a sub-menu of the three actions cannot.
  item->setCheckable(which == SelectionItems::None);
  if (which == SelectionItems::None) return;
  auto* sub = new QMenu(this);
  sub->setObjectName(item->objectName() + QStringLiteral("Selection"));
  const char* const* captions = which == SelectionItems::PThandler ? PassthruSelectionCaptions()
                                                                   : ReadOnlySelectionCaptions();
  // The captions come in this order.
  constexpr ops::FlagMode kModes[] = {ops::FlagMode::Set, ops::FlagMode::Clear,
                                      ops::FlagMode::Change};
  // The index pairs caption and mode: 0 is Set, 1 is Clear, 2 is Change. The caption lists must
  // therefore hold at least three entries in that order.
  for (int i = 0; i < 3; ++i) {
    QAction* a = sub->addAction(QString::fromUtf8(captions[i]));
    a->setObjectName(sub->objectName() + QString::number(i));
    // Copied into the lambda, because the action is triggered long after this loop has ended.
    const ops::FlagMode mode = kModes[i];
    connect(a, &QAction::triggered, this, [this, which, mode] {
      if (which == SelectionItems::PThandler) {
        PThandler(grids_, mode);
      } else if (which == SelectionItems::ROhandler) {
        ROhandler(grids_, mode);
      } else {
        // None has already returned above, so this branch takes the remaining kind, which shares
        // the ReadOnly captions but has a handler of its own.
        ROhandler2(grids_, mode);
      }
    });
  }
  // With a menu attached, choosing the item opens the three actions instead of running the command
  // connected in ConnectEditing.
  item->setMenu(sub);
}

void MainWindow::Areas1Click() {
  QAction* passthru = findChild<QAction*>(QStringLiteral("Passthru1"));
  // The tv:: prefix is needed: inside the class the bare name would find this member function and
  // not the free function that computes the state.
  const AreasMenuState st = tv::Areas1Click(grids_);
  passthru->setChecked(st.passthruChecked);
  SetSelectionItems(passthru, st.passthruItems);
}

void MainWindow::Points1Click() {
  QAction* readOnly = findChild<QAction*>(QStringLiteral("ReadOnly1"));
  const LinksMenuState st = tv::Points1Click(grids_);
  readOnly->setChecked(st.readOnlyChecked);
  SetSelectionItems(readOnly, st.readOnlyItems);
  // One flag covers all three items, so they are enabled or disabled together.
  for (const char* name : {"Insert1", "Delete1", "Edit1"})
    findChild<QAction*>(QString::fromUtf8(name))->setEnabled(st.subscriptionItems);
}

// The items start enabled here; PopupMenu1Popup gives them their real states before each showing.
void MainWindow::BuildPopupMenu() {
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  for (const PopupItem& it : kPopupItems) {
    QAction* a = popup_->addAction(QString::fromUtf8(it.caption));
    a->setObjectName(QString::fromUtf8(it.name));
    a->setCheckable(it.checkable);
  }
  const QList<QAction*> items = popup_->actions();
  connect(items[0], &QAction::triggered, this, [this] { tv::Insert1Click(grids_); });
  connect(items[1], &QAction::triggered, this, [this] { tv::Delete1Click(grids_); });
  connect(items[2], &QAction::triggered, this, [this] { tv::Edit1Click(grids_); });
  connect(items[3], &QAction::triggered, this, [this] { tv::ReadOnly1Click(grids_); });
  connect(items[4], &QAction::triggered, this, [this] { tv::Passthru1Click(grids_); });
  connect(items[5], &QAction::triggered, this, &MainWindow::ShowInfo);
  // Opened from the links grid, the three link items are disabled while it is shown.
  connect(popup_, &QMenu::aboutToHide, this, [items] {
    // Enables all three whatever their state was before, which does not last: the next
    // PopupMenu1Popup sets each of them again.
    for (int i = 0; i < 3; ++i) items[i]->setEnabled(true);
  });
}

// Brings the items up to date and opens the menu at a screen position. The view only decides
// whether the link items are blocked.
void MainWindow::PopupMenu1Popup(GridView* view, const QPoint& globalPos) {
  const PopupState st = tv::PopupMenu1Popup(grids_);
  const QList<QAction*> items = popup_->actions();
  SetState(items[0], st.insert);
  SetState(items[1], st.removeEdit);
  SetState(items[2], st.removeEdit);
  SetState(items[3], st.readOnly);
  SetState(items[4], st.passthru);
  SetState(items[5], st.info);
  // Must follow the SetState calls, which would otherwise switch the link items on again for the
  // links grid.
  if (view == grid2_)
    for (int i = 0; i < 3; ++i) items[i]->setEnabled(false);
  // popup returns at once, without waiting for a choice; this is why the items are restored from
  // aboutToHide and not after this line.
  popup_->popup(globalPos);
}

// The dialog is made at the first search and kept. Its signal is connected only then, so opening
// it again does not make one request search twice.
void MainWindow::Find1Click() {
  if (!find_) {
    find_ = new FindDialog(this);
    connect(find_, &FindDialog::find, this, [this](const QString& text, bool down) {
      tv::Findhandler(grids_, text.toStdString(), down);
    });
  }
  find_->Open();
}

}  // namespace tv
