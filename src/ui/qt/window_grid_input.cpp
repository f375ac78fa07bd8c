// The main window's handling of the grids' keys and mouse: the type-ahead search and the
// navigation keys on key press, the key map on key release (StringGrid1KeyUp,
// StringGrid2KeyUp), the context menu on the right button's release and the double click on the
// areas grid.
#include "ui/area_handlers.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"

namespace tv {
namespace {

GridKey ToGridKey(int key) {
  switch (key) {
    case Qt::Key_Insert:
      return GridKey::Insert;
    case Qt::Key_Delete:
      return GridKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return GridKey::Enter;
    case Qt::Key_F5:
      return GridKey::F5;
    case Qt::Key_Space:
      return GridKey::Space;
    case Qt::Key_Backspace:
      return GridKey::Backspace;
    case Qt::Key_Left:
      return GridKey::Left;
    case Qt::Key_Right:
      return GridKey::Right;
    case Qt::Key_Up:
      return GridKey::Up;
    case Qt::Key_Down:
      return GridKey::Down;
    case Qt::Key_Home:
      return GridKey::Home;
    case Qt::Key_End:
      return GridKey::End;
    case Qt::Key_PageUp:
      return GridKey::PageUp;
    case Qt::Key_PageDown:
      return GridKey::PageDown;
    default:
      break;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return LetterKey(static_cast<char>(key));
  return GridKey::Other;
}

}  // namespace

void MainWindow::ConnectGridInput(GridView* view) {
  connect(view, &GridView::keyPressed, this, &MainWindow::GridKeyDown);
  connect(
      view, &GridView::keyReleased, this,
      [this, view](int key, Qt::KeyboardModifiers modifiers) { GridKeyUp(view, key, modifiers); });
  connect(view, &GridView::rightClicked, this,
          [this, view](const QPoint& at) { PopupMenu1Popup(view, at); });
  if (view == grid1_) {
    connect(view, &GridView::cellDoubleClicked, this, [this] { tv::StringGrid1DblClick(grids_); });
  }
}

void MainWindow::GridKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  const GridKey k = ToGridKey(key);
  if (IsNavigationKey(k)) {
    search_.Clear();
    return;
  }
  // Ctrl and Alt make commands and menu keys, not characters.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  if (k == GridKey::Backspace) {
    search_.Backspace();
    return;
  }
  search_.KeyPress(grids_, text.toStdString());
}

void MainWindow::GridKeyUp(GridView* view, int key, Qt::KeyboardModifiers modifiers) {
  const GridKey k = ToGridKey(key);
  const bool ctrl = modifiers & Qt::ControlModifier;
  RunAction(view == grid1_ ? StringGrid1KeyUp(k, ctrl) : StringGrid2KeyUp(k, ctrl));
}

void MainWindow::RunAction(GridAction action) {
  if (RunGridAction(grids_, search_, action)) return;
  switch (action) {
    case GridAction::Options:
      Options1Click();
      break;
    case GridAction::Tosser:
      ToolButton6Click();
      break;
    // The commands that menu items carry run through their items: a greyed one does nothing.
    case GridAction::MoveAreas:
      TriggerIfEnabled("MoveArea");
      break;
    case GridAction::EditAreaFlags:
      TriggerIfEnabled("EditAreaFlags1");
      break;
    case GridAction::EditGroup:
      TriggerIfEnabled("EditGroup1");
      break;
    case GridAction::EditDescription:
      TriggerIfEnabled("EditDescription1");
      break;
    default:
      break;
  }
}

void MainWindow::TriggerIfEnabled(const char* actionName) {
  QAction* a = findChild<QAction*>(QString::fromUtf8(actionName));
  if (a && a->isEnabled()) a->trigger();
}

}  // namespace tv
