// The link index (AreasToLinks): derived from the areas, rebuilt in one place whenever the
// subscriptions or the area order have changed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/store.h"

namespace tv {

using DebugLine = std::function<void(const std::string&)>;

// Rebuilds AreaIdx and AreaRO of every link from AreaList, adding a link record for every
// subscribed address that LinkList does not hold yet (raising MaxNodeAddrLen, from the
// address's AddrFull form with `pointZero`). Gives the addresses of the links it added. With
// `debug` every entry is named in a line handed to it, as the list stands at that moment; without
// it a hub's million subscriptions are indexed on several threads.
std::vector<TFidoAddr> RebuildLinkIndex(Store& st, bool pointZero, const DebugLine& debug = {});

}  // namespace tv
