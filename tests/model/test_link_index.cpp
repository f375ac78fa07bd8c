// The link index: a hub's store indexed on several threads gives what the one-thread index with
// its Debug lines gives, links known only from subscriptions included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/link_index.h"
#include "support/testutil.h"

namespace {

tv::Store HubStore() {
  tv::Store st;
  for (uint16_t node = 1; node <= 40; ++node) {
    auto l = std::make_unique<tv::TLinkRec>();
    l->Addr = tv::TAreaLink({2, 5020, node, 0});
    st.LinkList.Add(std::move(l));
  }
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 3000; ++i) {
    auto a = std::make_unique<tv::TAreaRec>();
    a->Tag = "AREA." + std::to_string(i);
    for (unsigned k = next(6); k > 0; --k) {
      // Nodes above 40 are in no NODE line: the index adds their records. A link may be listed
      // twice in one area.
      tv::TAreaLink e({2, 5020, static_cast<uint16_t>(1 + next(50)), 0}, next(3) == 0);
      a->Links.push_back(e);
    }
    st.AreaList.push_back(std::move(a));
  }
  return st;
}

std::string Index(const tv::Store& st) {
  std::string r;
  for (int l = 0; l < st.LinkList.Count(); ++l) {
    const tv::TLinkRec& link = st.LinkList[l];
    r += tv::AddrFull(link.Addr, true) + ":";
    for (size_t j = 0; j < link.AreaIdx.size(); ++j)
      r += " " + std::to_string(link.AreaIdx[j]) + (link.AreaRO[j] ? "R" : "");
    r += "\n";
  }
  return r + "max " + std::to_string(st.MaxNodeAddrLen);
}

TEST(LinkIndex, SharesGiveWhatTheLoggedIndexGives) {
  const tvtest::ForcedCpus cpus(4);
  tv::Store shares = HubStore(), logged = HubStore();
  const std::vector<tv::TFidoAddr> added = tv::RebuildLinkIndex(shares, true);
  size_t lines = 0;
  const std::vector<tv::TFidoAddr> addedLogged =
      tv::RebuildLinkIndex(logged, true, [&](const std::string&) { ++lines; });
  EXPECT_EQ(Index(shares), Index(logged));
  EXPECT_EQ(added, addedLogged);
  EXPECT_EQ(added.size(), 10u);
  EXPECT_GT(lines, 3000u);
  // Rebuilt after a change, the lists follow the areas again.
  shares.AreaList.erase(shares.AreaList.begin(), shares.AreaList.begin() + 1000);
  logged.AreaList.erase(logged.AreaList.begin(), logged.AreaList.begin() + 1000);
  EXPECT_TRUE(tv::RebuildLinkIndex(shares, true).empty());
  tv::RebuildLinkIndex(logged, true, [](const std::string&) {});
  EXPECT_EQ(Index(shares), Index(logged));
}

}  // namespace
