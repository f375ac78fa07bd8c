// Random configuration pairs for the round-trip tests: areas, links, flags, groups,
// descriptions with ';' and '"', duplicate links, continuation lines, comments, addresses up to
// 65535 and some that are not addresses, and NODE lines of every shape, written the ways sysops
// and this program write them. The same seed gives the same pairs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/addr.h"
#include "pair_env.h"

namespace tvtest {

class PairGenerator {
 public:
  explicit PairGenerator(uint32_t seed) : rng_(seed) {}

  // A pair with LF or CR LF line ends throughout. `pointZero` is the setting the files are
  // read with (a short address form is written as the reader will read it).
  Files Next(bool pointZero) {
    pz_ = pointZero;
    main_ = OneOf(
        std::vector<tv::TFidoAddr>{{2, 5020, 100, 0}, {1, 40000, 65535, 0}, {2, 5020, 100, 7}});
    pool_.clear();
    const int links = 3 + Pick(6);
    while (static_cast<int>(pool_.size()) < links) {
      const tv::TFidoAddr a{Chance(70) ? main_.Zone : uint16_t(1 + Pick(3)),
                            Chance(60) ? main_.Net : OneOf<uint16_t>({450, 40000, 65535}),
                            OneOf<uint16_t>({1, 2, 20, 100, 40000, 40001, 65535}),
                            Chance(70) ? uint16_t(0) : OneOf<uint16_t>({1, 7, 65535})};
      if (std::find(pool_.begin(), pool_.end(), a) == pool_.end()) pool_.push_back(a);
    }
    tags_.clear();
    const int areas = 2 + Pick(7);
    for (int i = 0; i < areas; ++i)
      tags_.push_back(OneOf<std::string>({"RU.", "Su.", "net."}) + "area" + std::to_string(i));
    const char* eol = Chance(50) ? "\n" : "\r\n";
    Files f;
    f.squish = Join(SquishLines(), eol);
    std::vector<std::string> sqa = SqaFixLines(f.passwords);
    f.sqafix = Join(sqa, eol);
    return f;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  template <typename T>
  T OneOf(const std::vector<T>& v) {
    return v[static_cast<size_t>(Pick(static_cast<int>(v.size())))];
  }
  std::string RandomCase(const std::string& w) {
    std::string r = w;
    const int how = Pick(3);
    for (char& c : r) {
      if (how == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (how == 2 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
  }
  std::string Blanks() { return Chance(80) ? " " : OneOf<std::string>({"  ", "\t", " \t "}); }
  // An address as the file's own reader reads it against `base`: in full or shortened.
  std::string Addr(const tv::TFidoAddr& a, const tv::TFidoAddr* base) {
    return tv::AddrFile(base && Chance(60) ? 1 + Pick(4) : 1, base, a, pz_);
  }
  std::string Join(const std::vector<std::string>& lines, const char* eol) {
    std::string t;
    for (size_t i = 0; i < lines.size(); ++i) {
      t += lines[i];
      if (i + 1 < lines.size() || Chance(80)) t += eol;
    }
    return t;
  }
  std::string Description() {
    std::string d = OneOf<std::string>({"General talk", "news; talk", "x", "Разговоры", ""});
    if (Chance(20)) d += "; more";
    return d;
  }
  std::string Other() {
    return OneOf<std::string>(
        {"", "; comment", "Route zone 2:*", "% robot", "   ", "; Node 2:5020/1 pw A"});
  }

  std::vector<std::string> SquishLines() {
    std::vector<std::string> out;
    if (Chance(90)) out.push_back(RandomCase("Address") + " " + tv::AddrFull(main_, pz_));
    for (const std::string& tag : tags_) {
      while (Chance(30)) out.push_back(Other());
      AreaLines(tag, out);
    }
    while (Chance(30)) out.push_back(Other());
    return out;
  }

  // One area of squish.cfg, on one line or continued on a second line with the same tag.
  void AreaLines(const std::string& tag, std::vector<std::string>& out) {
    std::vector<std::string> flags;  // words that do not move the running base
    struct Item {
      char kind;  // 'l' a link, 'x' a read-only mark, 'p' the primary address
      tv::TFidoAddr a;
    };
    std::vector<Item> items;
    if (Chance(20)) flags.push_back("-0");
    if (Chance(60)) flags.push_back("-$");
    if (Chance(30)) flags.push_back("-$m" + std::to_string(Pick(500)));
    if (Chance(15)) flags.push_back("-$s" + std::to_string(Pick(50)));
    if (Chance(20)) flags.push_back("-$d" + std::to_string(Pick(90)));
    if (Chance(40)) flags.push_back(std::string("-$g") + OneOf<char>({'A', 'b', 'Z', '?'}));
    if (Chance(40)) {
      flags.push_back(OneOf<std::string>(
          {"-$n\"Squish text\"", "-$nword", "-$n\"\"", "-$n\"cut; here\" 2:5020/1"}));
    }
    if (Chance(20)) flags.push_back("-y" + tv::AddrFull(OneOf(pool_), pz_));
    if (Chance(20)) flags.push_back(OneOf<std::string>({"-f", "-h", "-z\"a b\"", "-$q"}));
    if (Chance(15)) flags.push_back(OneOf<std::string>({"10/x", "2:5020/70000", "-x2:99/65536"}));
    if (Chance(20)) items.push_back({'p', OneOf(pool_)});
    const int links = Pick(7);
    for (int i = 0; i < links; ++i) {
      const tv::TFidoAddr a = OneOf(pool_);  // the same link twice now and then
      items.push_back({'l', a});
      if (Chance(30)) items.push_back({'x', a});
    }
    if (Chance(10)) items.push_back({'x', OneOf(pool_)});  // may name no link of the area
    std::shuffle(items.begin() + (!items.empty() && items[0].kind == 'p'), items.end(), rng_);

    const std::string head = RandomCase(Chance(85) ? "EchoArea" : "LocalArea") + Blanks() + tag +
                             Blanks() + "c:\\msg\\" + tag;
    const size_t cut =
        items.empty() || Chance(70) ? items.size() : static_cast<size_t>(Pick(int(items.size())));
    std::string line = head;
    for (const std::string& w : flags) line += Blanks() + w;
    tv::TFidoAddr base = main_;
    bool chain = false;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i == cut) {
        if (Chance(40)) line += " ; first line";
        out.push_back(line);
        if (Chance(30)) out.push_back("; between the lines of one area");
        line = head;
      }
      const Item& it = items[i];
      if (it.kind == 'p') {
        line += Blanks() + "-p" + tv::AddrFull(it.a, pz_);
        if (!chain) base = it.a;
        continue;
      }
      line += Blanks() + (it.kind == 'x' ? "-x" : "") + Addr(it.a, &base);
      base = it.a;
      chain = true;
    }
    if (Chance(20)) line += Blanks() + "; " + OneOf<std::string>({"moderated", "x -y1"});
    out.push_back(line);
  }

  std::vector<std::string> SqaFixLines(std::string& passwords) {
    std::vector<std::string> out;
    out.push_back("; SqaFix configuration");
    out.push_back(RandomCase("Address") + " " + tv::AddrFull(main_, pz_));
    if (Chance(40)) {
      out.push_back("PasswordList passwords.lst");
      for (const tv::TFidoAddr& a : pool_) passwords += tv::AddrFull(a, pz_) + " listed\n";
    }
    if (Chance(60)) {
      out.push_back(RandomCase("DefaultNodeGroups") + " " + Groups(false) +
                    (Chance(40) ? OneOf<std::string>({" ; comment x", ";c", "\t; AB"}) : ""));
    }
    if (Chance(30)) out.push_back("NewAreaFlags -$m500 -$d30");
    std::vector<std::string> nodes, body;
    for (const tv::TFidoAddr& a : pool_) {
      if (Chance(75)) nodes.push_back(NodeLine(a));
      if (Chance(10)) nodes.push_back(NodeLine(a));  // a second line for the same link
    }
    if (Chance(15)) nodes.push_back("Node 2:5020/70000 pw A");
    if (Chance(15)) nodes.push_back("Node\t" + tv::AddrFull(pool_[0], pz_) + " pw A");
    std::vector<std::string> tags = tags_;
    if (Chance(30)) std::shuffle(tags.begin(), tags.end(), rng_);
    if (Chance(30)) tags.push_back("ONLY.IN.SQAFIX");
    for (const std::string& tag : tags) {
      if (Chance(75)) body.push_back(EchoAreaLine(tag));
    }
    // NODE lines before the ECHOAREA lines, after them (the file may end with one), or mixed.
    const int order = Pick(3);
    body.insert(order == 1 ? body.end() : body.begin(), nodes.begin(), nodes.end());
    if (order == 2) std::shuffle(body.begin(), body.end(), rng_);
    for (const std::string& l : body) {
      if (Chance(15)) out.push_back(Other());
      out.push_back(l);
    }
    if (Chance(50)) out.push_back(Other());
    return out;
  }

  // A group string: letters in either case, maybe repeated, maybe with '*' (for a link).
  std::string Groups(bool link) {
    std::string g;
    if (link && Chance(20)) g += '*';
    const int n = 1 + Pick(4);
    for (int i = 0; i < n; ++i) {
      const char c = static_cast<char>('A' + Pick(6));
      g += Chance(30) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return g;
  }

  std::string NodeLine(const tv::TFidoAddr& a) {
    std::string l = RandomCase("Node") + " " + Addr(a, &main_);
    const int shape = Pick(9);
    if (shape == 0) return l;  // no password: kept as it stands
    l += Blanks() + OneOf<std::string>({"pw1", "secret", "*"});
    const std::string name =
        OneOf<std::string>({"Ivan Petrov", "Vasya", "\x88\xa2\xa0\xad \x8f\xa5\xe2\xe0\xae\xa2"});
    switch (shape) {
      case 1:  // the line ends after the password
        return l;
      case 2:  // a quoted name right after the password: no group string
        return l + Blanks() + "\"" + name + "\"";
      case 3:
        return l + Blanks() + "\"\"";
      default:
        break;
    }
    l += Blanks() + Groups(true);
    if (shape >= 6) {
      const int n = 1 + Pick(2);
      for (int i = 0; i < n; ++i) l += Blanks() + OneOf<std::string>({"-x", "+r", "+!C"});
    }
    if (shape == 4) return l;
    if (shape == 5) return l + Blanks() + "\"\"";
    return l + Blanks() + "\"" + name + "\"";
  }

  std::string EchoAreaLine(const std::string& tag) {
    std::string l = RandomCase("EchoArea") + " " + tag;
    if (Chance(10)) return l;  // the tag only: no group
    l += Blanks() + std::string(1, OneOf<char>({'A', 'b', 'C', '?'}));
    if (Chance(75)) {
      std::string d = Description();
      if (Chance(10)) d = "say \"hi\" now";  // a quote ends the description early
      l += Blanks() + "\"" + d + "\"";
    }
    if (Chance(30)) l += Blanks() + OneOf<std::string>({"-r", "+h", "-$m100"});
    const tv::TFidoAddr* base = &main_;
    const int links = Pick(3);
    for (int i = 0; i < links; ++i) {
      const tv::TFidoAddr& a = pool_[static_cast<size_t>(Pick(static_cast<int>(pool_.size())))];
      l += Blanks() + Addr(a, base);
      base = &a;
    }
    if (Chance(10)) l += " 10/x";
    return l;
  }

  std::mt19937 rng_;
  bool pz_ = true;
  tv::TFidoAddr main_;
  std::vector<tv::TFidoAddr> pool_;
  std::vector<std::string> tags_;
};

}  // namespace tvtest
