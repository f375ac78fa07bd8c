// The main window's commands on whole areas and links: the items of the "Areas" menu that
// create, delete, move, describe and regroup areas, the four of the "Links" menu that join,
// kill, rename and regroup links, and "Edit DefaultNodeGroups" and "Delete Passthru areas
// bases" of "Misc". The commands themselves are ui/area_handlers and ui/link_handlers; the
// double click and Ctrl+M of the areas grid reach them through window_grid_input.cpp.
#include "ui/area_handlers.h"
#include "ui/link_handlers.h"
#include "ui/qt/main_window.h"

namespace tv {

void MainWindow::ConnectAreasLinks() {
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
  };
  for (const auto& it : items) {
    QAction* a = findChild<QAction*>(QString::fromUtf8(it.name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, handler = it.handler] { handler(grids_); });
  }
}

}  // namespace tv
