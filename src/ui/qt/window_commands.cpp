// The main window's menu and tool bar, and the commands of the File menu and "Repaint". Items
// whose commands are not there yet are present and disabled. The menu titles carry mnemonics
// (Alt+letter); F10 opens the first menu.
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "config/writers.h"
#include "ui/qt/main_window.h"

namespace tv {
namespace {

// The object name is what ties an entry to its command: the connecting functions look the action
// up by it, so a name changed here must be changed there too.
struct Item {
  const char* name;     // object name of the QAction (the component's name)
  const char* caption;  // empty: a separator
  QKeySequence shortcut = {};
};

// Returns the new action, or null for a separator. The callers here drop the result, because the
// actions are found again later by object name.
QAction* AddAction(QMenu* menu, const Item& it) {
  // Only the first character is tested, so a caption may be empty but must not be a null pointer.
  if (!*it.caption) {
    menu->addSeparator();
    return nullptr;
  }
  QAction* a = menu->addAction(QString::fromUtf8(it.caption));
  a->setObjectName(QString::fromUtf8(it.name));
  if (!it.shortcut.isEmpty()) a->setShortcut(it.shortcut);
  a->setEnabled(false);  // until its command exists; the working ones are enabled below
  return a;
}

// Appends a menu to the bar and fills it in list order. The returned menu lets BuildMenus add a
// sub-menu and further items to "Areas" afterwards.
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption,
               std::initializer_list<Item> items) {
  QMenu* m = bar->addMenu(QString::fromUtf8(caption));
  m->setObjectName(QString::fromUtf8(name));
  // The menu's entry in the bar is an action of its own and gets a name of its own: menu "File1"
  // has the entry "File1Action".
  m->menuAction()->setObjectName(QString::fromUtf8(name) + QStringLiteral("Action"));
  for (const Item& it : items) AddAction(m, it);
  return m;
}

// One tool bar button. The hint serves as both the action's text and its tool tip, and a null
// handler leaves the button disabled when the bar is built.
struct Button {
  const char* name;
  const char* hint;
  const char* icon;
  void (MainWindow::*handler)();
};

// nullptr name: a separator. The images are the icons ZICON_1..ZICON_7, in button order. The
// resources' names end in .png: a name without a suffix has the icon loader read the system's
// MIME database at start-up to learn the image format.
const Button kButtons[] = {
    {"ToolButton1", "Save all configs", ":/ZICON_1.png", &MainWindow::savebothconfig},
    {"ToolButton2", "Save Squish.Cfg as ...", ":/ZICON_2.png", &MainWindow::Saveconfigas1Click},
    {nullptr, nullptr, nullptr, nullptr},
    {"ToolButton4", "Find", ":/ZICON_3.png", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"ToolButton6", "Extern util: Toss", ":/ZICON_4.png", &MainWindow::ToolButton6Click},
    {nullptr, nullptr, nullptr, nullptr},
    {"ToolButton8", "Options", ":/ZICON_5.png", &MainWindow::Options1Click},
    {"ToolButton3", "Information", ":/ZICON_6.png", &MainWindow::ShowInfo},
    {"ToolButton10", "About", ":/ZICON_7.png", &MainWindow::Abuot1Click},
};

}  // namespace

// Creates all items disabled, then has ConnectMenus enable and connect them. BuildToolBar must
// have run before this: ConnectMenus calls ConnectEditing, which looks up "ToolButton4" of the
// tool bar and uses the result without a null test.
void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  AddMenu(bar, "File1", "&File",
          {{"SaveSquishCfg1", "Save Squish.Cfg", QKeySequence(Qt::CTRL | Qt::Key_S)},
           {"Saveconfigas1", "Save Squish config as ...", QKeySequence(Qt::CTRL | Qt::Key_A)},
           {"savesqa", "Save SqaFix.cfg"},
           {"", ""},
           {"Quit1", "Quit"}});
  // The program's own menu: Undo and Redo name the command they take back or make again.
  AddMenu(bar, "EditMenu1", "&Edit",
          {{"Undo1", "Undo", QKeySequence(Qt::ALT | Qt::Key_Backspace)},
           {"Redo1", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y)}});
  // An Item holds a single shortcut, so the second key for Redo is added here. setShortcuts
  // replaces the whole list, which is why Ctrl+Y is named again; without it only
  // Shift+Alt+Backspace would be left.
  findChild<QAction*>(QStringLiteral("Redo1"))
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                      QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace)});
  // This menu is filled in three steps so that the sort sub-menu lands between "Passthru" and
  // "Move Area(s)...". The pointer is kept because ConnectEditing hooks the menu's opening.
  areasMenu_ = AddMenu(bar, "Areas1", "&Areas", {{"Passthru1", "Passthru"}});
  QMenu* sort = areasMenu_->addMenu(QStringLiteral("Sort  areas"));
  sort->setObjectName(QStringLiteral("Sortareas1"));
  sort->menuAction()->setObjectName(QStringLiteral("Sortareas1Action"));
  // The sort items go through AddAction as well, so they start disabled and are found by name like
  // the rest; findChild also searches inside sub-menus.
  for (const Item& it :
       {Item{"byName1", "by Name"}, Item{"byGroup1", "by Group"},
        Item{"byDescription1", "by Description"}, Item{"byNumberoflinks1", "by Number of links"}})
    AddAction(sort, it);
  for (const Item& it :
       {Item{"MoveArea", "Move Area(s)..."}, Item{"Delete2", "Delete area(s)"},
        Item{"deletearealist", "Delete area(s) by list..."},
        Item{"EditDescription1", "Edit Description"}, Item{"EditGroup1", "Edit Group"},
        Item{"Createarea", "Create new area"}, Item{"EditAreaFlags1", "Edit Area Flags"}})
    AddAction(areasMenu_, it);
  // ConnectEditing finds this menu by the name "Points1" to refresh its items on opening, so the
  // name matters although the title reads "Links".
  AddMenu(bar, "Points1", "&Links",
          {{"ReadOnly1", "ReadOnly"},
           {"Insert1", "Insert"},
           {"Delete1", "Delete"},
           {"Edit1", "Change Address"},
           {"EditName", "Edit Name"},
           {"Editgroups", "Edit groups"},
           {"joinnewpoint", "Join new link"},
           {"killlink", "Kill link"}});
  AddMenu(bar, "Group1", "&Group",
          {{"Passthru3", "Passthru..."},
           {"ReadOnly3", "ReadOnly..."},
           {"AddRemove1", "Add/Delete link..."},
           {"deleteentiregroup", "Delete entire group(s)..."},
           {"CreateList2", "Create List"},
           {"EditAreaFlags2", "Edit Area Flags"}});
  AddMenu(bar, "Substring1", "&Substring",
          {{"Passthru4", "Passthru..."},
           {"ReadOnly4", "ReadOnly..."},
           {"AddDeletelink1", "Add/Delete link..."},
           {"Deleteentiregroups1", "Delete echoareas..."},
           {"CreateList1", "Create List"},
           {"EditAreaFlags3", "Edit Area Flags"}});
  AddMenu(bar, "Misc1", "&Misc",
          {{"CreateAreasLst1", "Create Areas.Lst"},
           {"EditDefGroups", "Edit DefaultNodeGroups"},
           {"Deleteptbase1", "Delete Passthru areas bases"},
           {"ShowInfo1", "Show Info"},
           {"Find1", "Find...", QKeySequence(Qt::CTRL | Qt::Key_F)},
           {"Options1", "Options"},
           {"Repaint1", "Repaint"}});
  AddMenu(bar, "Help1", "&Help", {{"Legend1", "Legend"}, {"About1", "About"}});
  // Comes last because the connecting functions need every item they name to exist already.
  ConnectMenus();
}

// The menu items whose commands are there, and the key that opens the menu bar.
void MainWindow::ConnectMenus() {
  // Finds an item, enables it and connects it. The name must belong to an existing action, since
  // the pointer is used untested. The handlers take no argument; Qt drops the checked flag that
  // triggered carries.
  auto enable = [this](const char* name, void (MainWindow::*handler)()) {
    QAction* a = findChild<QAction*>(QString::fromUtf8(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, handler);
  };
  enable("SaveSquishCfg1", &MainWindow::SaveSquishCfg1Click);
  enable("Saveconfigas1", &MainWindow::Saveconfigas1Click);
  enable("savesqa", &MainWindow::savesqaClick);
  enable("Quit1", &MainWindow::Quit1Click);
  enable("Repaint1", &MainWindow::Repaint1Click);
  enable("ShowInfo1", &MainWindow::ShowInfo);
  enable("Options1", &MainWindow::Options1Click);
  enable("Legend1", &MainWindow::Legend1Click);
  enable("About1", &MainWindow::Abuot1Click);
  // These two calls enable the items not listed above: ConnectEditing those for undo, flags,
  // links, sorting and searching, ConnectHandlers those that act on areas, links, groups and
  // lists.
  ConnectEditing();
  ConnectHandlers();

  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  menuKey->setObjectName(QStringLiteral("MenuKey"));
  QMenuBar* bar = menuBar();
  // Activating the first entry of the bar opens its menu, here "File". The entry is looked up at
  // each key press, and value(0) yields null rather than failing if the bar is empty.
  connect(menuKey, &QShortcut::activated, this,
          [bar] { bar->setActiveAction(bar->actions().value(0)); });
}

// Turns kButtons into actions in table order, then appends the label. Has to run before
// BuildMenus, which enables the "Find" button made here.
void MainWindow::BuildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(32, 32));
  // Keeps the main window's own context menu, in which tool bars can be hidden, from opening over
  // the bar.
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  for (const Button& b : kButtons) {
    if (!b.name) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* a = toolBar_->addAction(QIcon(QString::fromUtf8(b.icon)), QString::fromUtf8(b.hint));
    a->setObjectName(QString::fromUtf8(b.name));
    a->setToolTip(QString::fromUtf8(b.hint));
    if (b.handler) {
      connect(a, &QAction::triggered, this, b.handler);
    } else {
      // This is the case of "ToolButton4": its action stays disabled until ConnectEditing gives it
      // the find command.
      a->setEnabled(false);
    }
    // The widget is the button that the bar made for the action. At 42 by 38 it leaves 10 pixels
    // across and 6 down around the 32-pixel icon.
    if (QWidget* w = toolBar_->widgetForAction(a)) {
      w->setObjectName(QString::fromUtf8(b.name) + QStringLiteral("Button"));
      w->setFixedSize(42, 38);
    }
  }
  label1_ = new QLabel(toolBar_);
  label1_->setObjectName(QStringLiteral("Label1"));
  // The same height as the buttons, so that the label does not change the height of the row.
  label1_->setFixedSize(243, 38);
  label1_->setAlignment(Qt::AlignCenter);
  toolBar_->addWidget(label1_);
}

// Passes a status on as a bool and shows its message if it is a failure, so a caller can both
// report and branch in one call.
bool MainWindow::Reported(const Status& st) {
  if (st.ok()) return true;
  s_.platform.ShowError(st.message());
  return false;
}

// The common path of the three plain save commands, which differ only in the value of what.
// RunWindowSave also gets the undo history and a callback through which it can have the window
// reload its files; the callback hands onRead on to ReloadFiles unchanged.
SaveOutcome MainWindow::Save(ops::SaveWhat what) {
  return RunWindowSave(s_, grids_.history, what,
                       [this](const std::function<void()>& onRead) { return ReloadFiles(onRead); });
}

void MainWindow::SaveSquishCfg1Click() { Save(ops::SaveWhat::Squish); }

// Does not go through Save: the file is written to the chosen path directly, without the history
// or the reload callback being handed over.
void MainWindow::Saveconfigas1Click() {
  const std::optional<std::string> path = s_.platform.SaveFileDialog(
      "Save Squish.Cfg as ...", "cfg",
      "Config files (*.cfg)|*.cfg|Text files (*.txt)|*.txt|All files (*.*)|*.*");
  // No path means that the dialog gave no answer; nothing is written or reported then.
  if (!path) return;
  Messages said;
  const Status st = ops::SaveSquishCfgAs(s_, *path, said);
  // The collected messages are spoken before the status is looked at, so they come out even when
  // the save failed, and ahead of its error.
  Speak(s_, said);
  Reported(st);
}

void MainWindow::savesqaClick() { Save(ops::SaveWhat::SqaFix); }

void MainWindow::savebothconfig() { Save(ops::SaveWhat::Both); }

// Closes the window by way of a close event instead of ending the application directly, so a close
// handler can still refuse.
void MainWindow::Quit1Click() { close(); }

void MainWindow::Repaint1Click() { grids_.Repaint1Click(); }

}  // namespace tv
