// The menu items whose commands are the window's handlers in ui/: the items of the "Areas"
// menu that create, delete, move, describe and regroup areas and edit their flags, the four of
// the "Links" menu that join, kill, rename and regroup links, every item of "Group" and
// "Substring", and "Create Areas.Lst", "Edit DefaultNodeGroups" and "Delete Passthru areas
// bases" of "Misc". The double click, Ctrl+M and Ctrl+Z of the areas grid reach them through
// window_grid_input.cpp.
#include "ui/area_handlers.h"
#include "ui/bulk_handlers.h"
#include "ui/link_handlers.h"
#include "ui/qt/main_window.h"

namespace tv {

void MainWindow::ConnectHandlers() {
  const struct {
    const char* name;
    void (*handler)(MainGrids&);
  } items[] = {
      {"Createarea", &CreateareaClick},
      {"Delete2", &Delete2Click},
      {"deletearealist", &deletearealistClick},
      {"MoveArea", &MoveAreaClick},
      {"EditDescription1", &EditDescription1Click},
      {"EditGroup1", &EditGroup1Click},
      {"EditName", &EditNameClick},
      {"Editgroups", &EditgroupsClick},
      {"joinnewpoint", &joinnewpointClick},
      {"killlink", &killlinkClick},
      {"EditDefGroups", &EditDefGroup},
      {"Deleteptbase1", &Deleteptbase1Click},
      {"EditAreaFlags1", &EditAreaFlags1Click},
      {"Passthru3", &Passthru3Click},
      {"ReadOnly3", &ReadOnly3Click},
      {"AddRemove1", &AddRemove1Click},
      {"deleteentiregroup", &deleteentiregroupClick},
      {"CreateList2", &CreateList2Click},
      {"EditAreaFlags2", &EditAreaFlags2Click},
      {"Passthru4", &Passthru4Click},
      {"ReadOnly4", &ReadOnly4Click},
      {"AddDeletelink1", &AddDeletelink1Click},
      {"Deleteentiregroups1", &Deleteentiregroups1Click},
      {"CreateList1", &CreateList1Click},
      {"EditAreaFlags3", &EditAreaFlags3Click},
      {"CreateAreasLst1", &CreateAreasLst1Click},
  };
  for (const auto& it : items) {
    QAction* a = findChild<QAction*>(QString::fromUtf8(it.name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, handler = it.handler] { handler(grids_); });
  }
}

}  // namespace tv
