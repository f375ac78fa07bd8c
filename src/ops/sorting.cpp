// The four sorts of AreaList and the move of one area: each is one primitive step of the area
// order with the command's log line.
#include "ops/commands.h"

namespace tv::ops {

Change SortAreas(Session& s, History& h, AreaSortOrder order) {
  struct Words {
    const char* name;
    const char* line;
  };
  Words w{};
  switch (order) {
    case AreaSortOrder::ByName:
      w = {"Sort areas by name", "Sort echoareas by name"};
      break;
    case AreaSortOrder::ByGroup:
      w = {"Sort areas by group", "Sort echoareas by group"};
      break;
    case AreaSortOrder::ByDescription:
      w = {"Sort areas by description", "Sort echoareas by Description"};
      break;
    case AreaSortOrder::ByLinkCount:
      w = {"Sort areas by number of links", "Sort echoareas by number of links"};
      break;
  }
  // The order found now is kept: an unstable sort run again could order equal areas otherwise.
  return h.Do(s, std::make_unique<Composite>(w.name, Reorder(s.store.SortedOrder(order)),
                                             std::vector<std::string>{w.line}));
}

Change MoveArea(Session& s, History& h, int from, int to) {
  const int n = s.store.AreaCount();
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return {};
  std::string line = "Move area " + s.store.Area(from).Tag + " from " + std::to_string(from) +
                     " to " + std::to_string(to) + " position";
  return h.Do(s, std::make_unique<Composite>("Move area", MoveOne(from, to),
                                             std::vector<std::string>{std::move(line)}));
}

}  // namespace tv::ops
