// Times the editing commands and their undo on a loaded configuration, engine side: the command
// with its log lines and the grids brought up to date as data (what the window repaints after
// it is not counted).
//
//   ops_bench INI [--no-log] [--runs N]   (the INI names both files, as gen_config writes it)
//   taskset -c 0 ops_bench INI              (the targets hold on one core)
//
// Each figure is the median of N runs (default 5) of the command, then of its undo; the log is
// written to ops_bench.log beside the INI (emptied before each run, removed at the end) unless
// --no-log.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/readers.h"
#include "core/session.h"
#include "ops/bulk_commands.h"
#include "support/scripted_platform.h"
#include "ui/area_handlers.h"
#include "ui/grid_commands.h"
#include "ui/link_handlers.h"

namespace {

double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Bench {
  tv::Session& s;
  tv::MainGrids& g;
  int runs;
  std::string logPath;  // emptied before each run: a hub's selection logs a million lines

  // Runs `setup` (untimed), then times `command` and the undo of what it did.
  void Time(const char* name, const std::function<void()>& setup,
            const std::function<void()>& command, double limit) {
    std::vector<double> doing, undoing;
    for (int i = 0; i < runs; ++i) {
      if (!logPath.empty()) std::remove(logPath.c_str());
      setup();
      const size_t steps = g.history.Index();
      auto t0 = std::chrono::steady_clock::now();
      command();
      doing.push_back(Ms(t0));
      if (g.history.Index() == steps) {
        std::fprintf(stderr, "%s: the command did nothing\n", name);
        std::exit(1);
      }
      t0 = std::chrono::steady_clock::now();
      tv::Undo1Click(g);
      undoing.push_back(Ms(t0));
    }
    const double d = Median(doing), u = Median(undoing);
    std::printf("%-38s %8.2f ms   undo %8.2f ms   (target %3.0f ms)%s\n", name, d, u, limit,
                d > limit || u > limit ? "  OVER" : "");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ops_bench INI [--no-log] [--runs N]\n");
    return 2;
  }
  bool log = true;
  int runs = 5;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-log") == 0) log = false;
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
  }
  tv::ScriptedPlatform platform;
  tv::Session s(platform, argv[1]);
  s.settings = tv::LoadSettings(s.ini, "", "tallivar");
  std::string dir = argv[1];
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  const std::string logPath = log ? dir + "ops_bench.log" : std::string();
  s.log = tv::Log(logPath, log, false);
  tv::Messages said;  // not shown: the benchmark times the commands
  tv::Status st = tv::ReadSqaFixConfig(s, said);
  if (st.ok()) st = tv::ReadSquishConfig(s, said);
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }
  tv::MainGrids g(s);
  g.StartupFill();
  tv::AreasGrid& grid = g.StringGrid1;
  const int n = s.store.AreaCount();
  std::printf("%d areas, %d links, %d subscriptions at most per area; log %s\n", n,
              s.store.LinkList.Count(), s.store.MaxLinks, log ? "on" : "off");

  Bench b{s, g, runs, logPath};
  auto cell = [&](int row, int col) { return [&grid, row, col] { grid.SetCurrent(row, col); }; };
  auto all = [&] {
    grid.SetSelectionFromView({1, 1, grid.ColCount() - 1, grid.RowCount() - 1}, {1, 1});
  };
  const int mid = n / 2;

  b.Time(
      "toggle one cell", cell(mid, 2), [&] { tv::ReadOnlyKey(g); }, 16);
  b.Time(
      "toggle passthru", cell(mid, 1), [&] { tv::PassthruKey(g); }, 16);
  b.Time(
      "insert one link", cell(mid, 1),
      [&] {
        platform.inputs.push_back(std::string("7:7/7.7"));
        tv::Insert1Click(g);
      },
      16);
  b.Time(
      "delete one link", cell(mid, 2), [&] { tv::Delete1Click(g); }, 16);
  b.Time(
      "change one address", cell(mid, 2),
      [&] {
        platform.inputs.push_back(std::string("7:7/7.7"));
        tv::Edit1Click(g);
      },
      16);
  b.Time(
      "R/O on every cell (Change)", all, [&] { tv::ROhandler(g, tv::ops::FlagMode::Change); }, 100);
  b.Time(
      "passthru on every row (Change)", all, [&] { tv::PThandler(g, tv::ops::FlagMode::Change); },
      100);
  b.Time(
      "delete every link of 100 rows",
      [&] {
        grid.SetSelectionFromView({2, mid, grid.ColCount() - 3, mid + 99}, {2, mid});
      },
      [&] { tv::Delete1Click(g); }, 100);
  for (auto [name, order] : {std::pair{"sort by name", tv::AreaSortOrder::ByName},
                             std::pair{"sort by group", tv::AreaSortOrder::ByGroup},
                             std::pair{"sort by description", tv::AreaSortOrder::ByDescription},
                             std::pair{"sort by number of links", tv::AreaSortOrder::ByLinkCount}})
    b.Time(
        name, [] {}, [&, order = order] { tv::SortAreas1Click(g, order); }, 100);
  b.Time(
      "move a row", [] {}, [&] { g.StringGrid1RowMoved(2, n - 1); }, 100);

  // Areas and links as wholes.
  b.Time(
      "create an area",
      [&] {
        grid.SetCurrent(mid, 1);
        for (const char* answer : {"NEW.AREA.ONE", "c:\\msg\\newone", "B", "New area"})
          platform.inputs.push_back(std::string(answer));
      },
      [&] { tv::CreateareaClick(g); }, 16);
  b.Time(
      "edit a group",
      [&] {
        grid.SetCurrent(mid, grid.GroupCol());
        platform.inputs.push_back(std::string("Q"));
      },
      [&] { tv::EditGroup1Click(g); }, 16);
  b.Time(
      "rename a link",
      [&] {
        grid.SetCurrent(mid, 2);
        platform.inputs.push_back(std::string("Another Name"));
      },
      [&] { tv::EditNameClick(g); }, 16);
  b.Time(
      "delete 10,000 selected areas",
      [&] {
        grid.SetSelectionFromView({1, 1, 1, std::min(n, 10000)}, {1, 1});
        platform.answers.push_back(tv::Answer::Yes);
      },
      [&] { tv::Delete2Click(g); }, 100);
  b.Time(
      "move a block of 1,000 areas",
      [&] {
        grid.SetSelectionFromView({1, 100, 1, 1099}, {1, 100});
        platform.inputs.push_back(std::to_string(n - 1000));
      },
      [&] { tv::MoveAreaClick(g); }, 100);
  {
    // A link subscribed to every area, made outside the history: the hub gives none.
    const tv::TFidoAddr everywhere{9, 9, 9, 0};
    for (auto& a : s.store.AreaList) {
      auto at = std::upper_bound(
          a->Links.begin(), a->Links.end(), everywhere,
          [](const tv::TFidoAddr& x, const tv::TAreaLink& y) { return tv::AddrLess(x, y); });
      a->Links.insert(at, tv::TAreaLink(everywhere));
    }
    s.store.DeriveMaxima();
    g.StartupFill();
    b.Time(
        "kill a link subscribed to every area",
        [&] {
          const tv::TAreaRec& a = s.store.Area(mid - 1);
          for (size_t j = 0; j < a.Links.size(); ++j)
            if (a.Links[j].Addr() == everywhere) grid.SetCurrent(mid, static_cast<int>(j) + 2);
        },
        [&] { tv::killlinkClick(g); }, 100);
  }

  // Bulk commands over every area: each one step of the history.
  {
    using namespace tv::ops;
    tv::GroupBoxes everyGroup;
    everyGroup.all = 1;
    const AreaChoice everyArea = *ReadGroupChoice(s.store, everyGroup);
    const LinkChoice allLinks{true, {}};
    b.Time(
        "add all links to every area", [] {},
        [&] { g.Apply(BulkLinks(s, g.history, true, everyArea, allLinks)); }, 2000);
    b.Time(
        "delete all links from every area", [] {},
        [&] { g.Apply(BulkLinks(s, g.history, false, everyArea, allLinks)); }, 200);
    b.Time(
        "group passthru (Change)", [] {},
        [&] { g.Apply(BulkPassthru(s, g.history, FlagMode::Change, everyArea)); }, 200);
    b.Time(
        "group R/O, All Links (Change)", [] {},
        [&] { g.Apply(BulkReadOnly(s, g.history, FlagMode::Change, everyArea, allLinks)); }, 200);
    // gen_config's tags are RU.AREA.00000 on: this substring takes the first 10,000.
    b.Time(
        "substring deletion of 10,000 areas", [] {},
        [&] { g.Apply(BulkDeleteAreas(s, g.history, *ReadSubstring("RU.AREA.0"))); }, 200);
  }

  // The links page: every toggle there refills the links grid with the link index rebuilt.
  g.SetActivePage(tv::Page::Links);
  tv::LinksGrid& links = g.StringGrid2;
  auto linkCell = [&](int row, int col) {
    return [&links, row, col] { links.SetCurrent(row, col); };
  };
  const int busiest = [&] {
    size_t most = 0;
    int row = 1;
    for (int i = 0; i < s.store.LinkList.Count(); ++i)
      if (s.store.LinkList[i].AreaIdx.size() > most) {
        most = s.store.LinkList[i].AreaIdx.size();
        row = i + 1;
      }
    return row;
  }();
  b.Time(
      "links page: toggle an area cell", linkCell(busiest, 2), [&] { tv::ReadOnly1Click(g); }, 16);
  b.Time(
      "links page: toggle a whole link", linkCell(busiest, 1), [&] { tv::ReadOnly1Click(g); }, 100);
  b.Time(
      "links page: R/O of every link (Set)",
      [&] {
        links.SetSelectionFromView({1, 1, links.ColCount() - 1, links.RowCount() - 1}, {1, 1});
      },
      [&] { tv::ROhandler2(g, tv::ops::FlagMode::Set); }, 100);
  if (!logPath.empty()) std::remove(logPath.c_str());
  return 0;
}
