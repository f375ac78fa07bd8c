/*
 * Sends gathered messages to the screen, the log or both by their kind, and builds the window
 * texts from the store's main address.
 */
#include "core/session.h"

namespace tv {

void Speak(Session& s, Messages& messages) {
  for (const Message& m : messages) {
    switch (m.kind) {
      case MessageKind::Report:
        s.log.Line(m.text);
        s.platform.ShowMessage(m.text);
        break;
      case MessageKind::Notice:
        s.platform.ShowMessage(m.text);
        break;
      case MessageKind::Warning:
        s.platform.ShowWarning(m.text);
        break;
      case MessageKind::Log:
        s.log.Line(m.text);
        break;
      case MessageKind::Debug:
        s.log.Debug(m.text);
        break;
    }
  }
  messages.clear();
}

// Reads MainAddr and PointZero at the call, so the text must be built again after either changes.
std::string WindowCaption(const Session& s) {
  return "[" + AddrFull(s.store.MainAddr, s.settings.PointZero) + "]   Tallivar";
}

std::string ApplicationTitle(const Session& s) {
  return "Tallivar  [" + AddrFull(s.store.MainAddr, s.settings.PointZero) + "]";
}

}  // namespace tv
