#include "core/session.h"

namespace tv {

std::string WindowCaption(const Session& s) {
  return "[" + AddrFull(s.store.MainAddr, s.settings.PointZero) + "]   Tallivar";
}

std::string ApplicationTitle(const Session& s) {
  return "Tallivar  [" + AddrFull(s.store.MainAddr, s.settings.PointZero) + "]";
}

}  // namespace tv
