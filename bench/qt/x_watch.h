// Watches the X display from outside a program, as one more X client: when a top-level window
// of a given process is first painted. The window benchmark times the real executable with it,
// and a bare Qt window the same way, without a hook in either.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

class XWatch {
 public:
  // Opens the display DISPLAY names; ends the process with a message when there is none or the
  // X server has no DAMAGE extension.
  XWatch();
  ~XWatch();
  XWatch(const XWatch&) = delete;
  XWatch& operator=(const XWatch&) = delete;

  // The name of the window manager that runs on the display, empty when none does.
  std::string WindowManager();
  // The root window's size, "WxH".
  std::string ScreenSize();

  // Waits for the first paint of a top-level window of process `pid`: the first change of its
  // contents that covers its middle (where a main window's central widget is), as the DAMAGE
  // extension reports it. Gives the time it was reported (std::chrono::steady_clock's, in ns),
  // or -1 when the process ends first or `timeoutMs` pass. With `trace` every change reported
  // is printed, in ms from `start`. The process is not reaped.
  int64_t FirstPaint(pid_t pid, int timeoutMs, bool trace, int64_t start);
  // Takes what the display has reported since the last call and drops it.
  void Drain();

 private:
  struct X;
  std::unique_ptr<X> x_;
};
