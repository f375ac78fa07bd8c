// TForm1, the main window: tool bar, the two pages with the areas and links grids, the status
// bar and the main menu. Its construction does the window's part of the start-up (caption and
// title, Maximize, the link index and both grids, the tool bar icons); the start-up reads the
// password list and the notes after it. Closing asks whether to save and then signals
// shutDown, for the shut-down sequence. Every prompt goes through the session's platform, so
// tests drive the window with a scripted one.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

#include "core/session.h"
#include "sys/status.h"
#include "ui/grid_keys.h"
#include "ui/grid_search.h"
#include "ui/main_grids.h"
#include "ui/menu_states.h"
#include "ui/save_commands.h"

class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;

namespace tv {

class FindDialog;
class GridModel;
class GridView;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `s` has been through Startup and must outlive the window; FinishStartup follows the
  // construction.
  explicit MainWindow(Session& s, QWidget* parent = nullptr);
  // Only the widgets, touching nothing of the session, so that they can be made while the
  // start-up reads the files on another thread; ShowTheStore follows once it is through.
  enum BeforeTheStore { kBeforeTheStore };
  MainWindow(Session& s, BeforeTheStore, QWidget* parent = nullptr);
  // The window's part of the start-up: caption and title, Maximize, the link index (unless
  // `linkIndexBuilt`) and both grids (done by the first constructor). With `linksGridLater`
  // the links grid, on the page not shown, is filled once the areas grid is on the screen.
  void ShowTheStore(bool linkIndexBuilt = false, bool linksGridLater = false);
  ~MainWindow() override;

  // The resource of the application's icon, which the window shows.
  static QString ApplicationIconName() { return QStringLiteral(":/MAINICON.png"); }

  MainGrids& grids() { return grids_; }
  GridView* areasView() const { return grid1_; }
  GridView* linksView() const { return grid2_; }
  // "Tallivar  [<main address>]", the application's title for this run.
  const QString& applicationTitle() const { return appTitle_; }
  // The four status bar panel texts as shown.
  std::array<QString, 4> statusTexts() const;

  // Commands of the File and Misc menus and the tool bar.
  void SaveSquishCfg1Click();
  void Saveconfigas1Click();
  void savesqaClick();
  void savebothconfig();
  void Quit1Click();
  void Repaint1Click();

  // The information window, the Options dialog and the tosser (Misc menu, tool bar, Ctrl+I,
  // Ctrl+O and Ctrl+T on either grid).
  void ShowInfo();
  void Options1Click();
  void ToolButton6Click();
  // The Help menu: the legend and the about window; Lab4Click opens what a blue line of the
  // about window names (its web address, its mail address, the installed README).
  void Legend1Click();
  void Abuot1Click();
  void Lab4Click(const std::string& url);

  // "Find..." (Ctrl+F) and the tool bar's "Find": the find dialog, not modal.
  void Find1Click();
  // The type-ahead search text shown in Label1.
  const TypeAhead& searchText() const { return search_; }

  // The save prompt: true when the window may close.
  bool FormCloseQuery();
  // Both configuration files read again (their changes by another program taken in, the
  // window's dropped) with the password list and notes, then `onRead` on them (a merge makes
  // the window's changes again there), then the window's start-up steps: caption, grids.
  // On failure the window keeps what it had.
  Status ReloadFiles(const std::function<void()>& onRead = {});

 signals:
  // The window has closed for good (after the save prompt): the run's shut-down is due.
  void shutDown();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowCaption();
  void BuildPages();
  void BuildStatusBar();
  void BuildMenus();
  void ConnectMenus();
  void BuildToolBar();
  void RefreshStatusBar();
  void OnTabChanged(int index);

  // The grids' input (window_grid_input.cpp): a key pressed (type-ahead, navigation keys) and
  // released (the key map) over either grid, the right button's release, a double click.
  void ConnectGridInput(GridView* view);
  void GridKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text);
  void GridKeyUp(GridView* view, int key, Qt::KeyboardModifiers modifiers);
  void RunAction(GridAction action);
  void TriggerIfEnabled(const char* actionName);

  // The editing menus (window_editing.cpp): Edit › Undo and Redo, the "Areas" and "Links" menus
  // that follow the selection, the context menu, the sorts and the find dialog.
  void ConnectEditing();
  // The commands on whole areas and links (window_areas_links.cpp): the items of the "Areas"
  // and "Links" menus and the two of "Misc" that carry them.
  void ConnectHandlers();
  void BuildPopupMenu();
  void RefreshEditMenu();
  void Areas1Click();
  void Points1Click();
  void PopupMenu1Popup(GridView* view, const QPoint& globalPos);
  // The run-time selection items under `item` (none: a plain command again).
  void SetSelectionItems(QAction* item, SelectionItems which);
  // "Save last changes in config?" when something is unsaved: Yes saves all, No goes on as
  // the files are, Cancel stops. True when the caller may go on.
  bool SaveLastChanges();
  // Shows a failed save's text in an error box; true when it succeeded.
  bool Reported(const Status& st);
  // A save command, asking the sysop when a file was changed by another program.
  SaveOutcome Save(ops::SaveWhat what);
  void FormClose();

  Session& s_;
  MainGrids grids_;
  QString appTitle_;
  GridModel* model1_ = nullptr;
  GridModel* model2_ = nullptr;
  GridView* grid1_ = nullptr;
  GridView* grid2_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QMenu* areasMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* label1_ = nullptr;
  QMenu* popup_ = nullptr;
  FindDialog* find_ = nullptr;
  TypeAhead search_;
  std::array<QLabel*, 4> panels_{};
  bool switchingPage_ = false;
  bool notesRead_ = false;  // the notes file has been read (at start-up only when shown)
  bool closed_ = false;
};

}  // namespace tv
