// Generates a node's configuration of a chosen size for the benchmarks: squish.cfg,
// sqafix.cfg, the password list and a tallivar.ini naming them, all in one directory.
//
//   gen_config DIR [--areas N] [--links N] [--per-area N] [--ro PERCENT] [--passive N]
//                  [--groups N]
//
// The same arguments always give the same files (a fixed seed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The defaults stand for any option left off the command line. With them each area gets 50
// distinct links out of 500, and about one subscription in ten is read-only.
struct Options {
  std::string dir;
  int areas = 20000;
  int links = 500;
  int perArea = 50;
  int roPercent = 10;
  int passive = 1;  // passive links on every tenth area
  int groups = 8;
};

struct Addr {
  int zone, net, node, point;
  // The point is written even when it is zero, so a plain node comes out as 2:5000/1.0.
  std::string Full() const {
    return std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node) + "." +
           std::to_string(point);
  }
};

// A few words of CP866 text (Russian), for descriptions and SysOp names.
const char* const kWords[] = {
    "\x8E\xA1\xE9\xA8\xA9",                          // Общий
    "\xE0\xA0\xA7\xA3\xAE\xA2\xAE\xE0",              // разговор
    "\xAE",                                          // о
    "\xAA\xAE\xAC\xAF\xEC\xEE\xE2\xA5\xE0\xA0\xE5",  // компьютерах
    "\xAD\xAE\xA2\xAE\xE1\xE2\xA8",                  // новости
    "\xE1\xA5\xE2\xA8",                              // сети
    "FidoNet",
    "\xA8",  // и
};

// Takes the directory first, then option and value in pairs. An unknown option returns false,
// which makes main print the usage and exit with 2.
bool ParseArgs(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.dir = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--areas"))
      o.areas = v;
    else if (!std::strcmp(argv[i], "--links"))
      o.links = v;
    else if (!std::strcmp(argv[i], "--per-area"))
      o.perArea = v;
    else if (!std::strcmp(argv[i], "--ro"))
      o.roPercent = v;
    else if (!std::strcmp(argv[i], "--passive"))
      o.passive = v;
    else if (!std::strcmp(argv[i], "--groups"))
      o.groups = v;
    else
      return false;
  }
  // An area's links are all distinct, so the drawing loop in main could never finish if it wanted
  // more than exist. With --links 20 the default of 50 becomes 20.
  if (o.perArea > o.links) o.perArea = o.links;
  // Groups are single letters counted up from 'A', so 26 ends at 'Z'.
  return o.groups >= 1 && o.groups <= 26;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: gen_config DIR [--areas N] [--links N] [--per-area N] [--ro PERCENT] "
                 "[--passive N] [--groups N]\n");
    return 2;
  }
  // Every random choice below draws from this one generator in turn, so adding, dropping or moving
  // a draw changes all that is generated after it.
  std::mt19937 rng(20240601u);
  // Gives 0 to n - 1; n must be above zero, as it is the divisor.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  // Links: nodes of a few nets, every fifth one a point of the main node.
  std::vector<Addr> links;
  // The index goes into the node or the point number, which keeps all addresses different: i = 4
  // gives 2:5020/1.4, i = 5 gives 2:5005/6.0 and i = 60 gives 2:5000/61.0.
  for (int i = 0; i < o.links; ++i) {
    if (i % 5 == 4)
      links.push_back({2, 5020, 1, i});
    else
      links.push_back({2, 5000 + i % 60, 1 + i, 0});
  }
  auto description = [&] {
    std::string d;
    // Two to five words; the same word may come up more than once.
    const int n = 2 + pick(4);
    for (int w = 0; w < n; ++w) {
      if (w) d += ' ';
      d += kWords[pick(static_cast<int>(sizeof kWords / sizeof kWords[0]))];
    }
    return d;
  };

  std::string squish =
      "; squish.cfg generated for the benchmarks\nAddress 2:5020/1\n"
      "Origin Benchmark node\nNetFile c:\\fido\\inbound\n\n";
  std::string sqafix =
      "; sqafix.cfg generated for the benchmarks\nAddress 2:5020/1\n"
      "PasswordList " +
      o.dir +
      "/passwords.lst\nDefaultNodeGroups AB\n"
      "NewAreaFlags -$m500 -$d30\n\n";
  std::string passwords;
  for (size_t i = 0; i < links.size(); ++i) {
    const std::string pw = "pw" + std::to_string(i);
    // Every third link has "*" in its Node line and its password in passwords.lst instead: link 3
    // puts pw3 in the list, while link 4 has pw4 in the line itself.
    const bool inList = i % 3 == 0;
    std::string groups;
    // Each group is given with a chance of one in two, and its letter is then a capital three
    // times out of four.
    for (int g = 0; g < o.groups; ++g)
      if (pick(2)) groups += static_cast<char>((pick(4) ? 'A' : 'a') + g);
    // Keeps the groups field from being empty, which would shift the fields after it.
    if (groups.empty()) groups = "A";
    sqafix += "Node " + links[i].Full() + " " + (inList ? "*" : pw) + " " + groups + " \"" +
              kWords[pick(6)] + " " + kWords[pick(6)] + "\"\n";
    if (inList) passwords += links[i].Full() + " " + pw + "\n";
  }
  sqafix += "\n";

  std::vector<int> chosen;
  // One mark per link, cleared for each area.
  std::vector<uint8_t> used(links.size());
  for (int a = 0; a < o.areas; ++a) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "RU.AREA.%05d", a);
    const char group = static_cast<char>('A' + pick(o.groups));
    const std::string desc = description();
    // The links of this area, in address order as the tosser's files usually have them.
    chosen.clear();
    std::fill(used.begin(), used.end(), 0);
    while (static_cast<int>(chosen.size()) < o.perArea) {
      int k = pick(o.links);
      // A link drawn a second time is passed over and another is drawn, so `chosen` grows by
      // distinct links only.
      if (!used[static_cast<size_t>(k)]) {
        used[static_cast<size_t>(k)] = 1;
        chosen.push_back(k);
      }
    }
    std::string line = "EchoArea " + std::string(tag) + " c:\\fido\\msg\\" + std::to_string(a) +
                       " -$ -$m500 -$g" + group;
    // Kept apart from `line` because the -x flags, found in the same pass, must all come before
    // the link addresses.
    std::string linkWords;
    // Going through the marks rather than `chosen` writes the links in index order, whatever order
    // they were drawn in.
    for (size_t k = 0; k < links.size(); ++k) {
      if (!used[k]) continue;
      // With 10 percent the draws 0 to 9 set the flag; 0 never sets it and 100 always does.
      if (pick(100) < o.roPercent) line += " -x" + links[k].Full();
      linkWords += " " + links[k].Full();
    }
    std::string passiveWords;
    // Areas 0, 10, 20 and so on; these links are written to sqafix.cfg only.
    if (o.passive > 0 && a % 10 == 0) {
      for (int p = 0; p < o.passive; ++p)
        passiveWords += " " + links[static_cast<size_t>(pick(o.links))].Full();
    }
    squish += line + linkWords + "\n";
    sqafix += "EchoArea " + std::string(tag) + " " + group + " \"" + desc + "\"" +
              (a % 7 == 0 ? " -r" : "") + passiveWords + "\n";
  }
  squish += "\n; end of areas\n";

  // The directory must exist already, since opening a file does not create it; a failed open makes
  // the result false. Binary mode keeps the line ends and CP866 bytes as built.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream f(o.dir + "/" + name, std::ios::binary | std::ios::trunc);
    f << bytes;
    return static_cast<bool>(f);
  };
  const std::string ini = "[COMMON]\nSquish=" + o.dir + "/squish.cfg\nSqafix=" + o.dir +
                          "/sqafix.cfg\nLogEnabled=0\nDebug=0\nSqafixConfigSave=2\n";
  // Stops at the first file that fails; those written before it stay.
  if (!write("squish.cfg", squish) || !write("sqafix.cfg", sqafix) ||
      !write("passwords.lst", passwords) || !write("tallivar.ini", ini)) {
    std::fprintf(stderr, "gen_config: cannot write into %s\n", o.dir.c_str());
    return 1;
  }
  std::printf("%s: %d areas, %d links, %d per area: squish.cfg %zu bytes, sqafix.cfg %zu bytes\n",
              o.dir.c_str(), o.areas, o.links, o.perArea, squish.size(), sqafix.size());
  return 0;
}
