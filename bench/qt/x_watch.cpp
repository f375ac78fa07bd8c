#include "x_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A window may be gone before its creation is read here: what is asked of it then fails, and
// that is no reason to stop.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct XWatch::X {
  Display* dpy = nullptr;
  Window root = 0;
  int damageEvent = 0;
  Atom pidAtom = 0;
  // The process of each top-level window watched (0: none said).
  std::unordered_map<Window, long> pids;

  long PidOf(Window w) {
    auto it = pids.find(w);
    if (it != pids.end() && it->second != 0) return it->second;
    long pid = 0;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) == Success &&
        data != nullptr && format == 32 && n == 1)
      pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    pids[w] = pid;
    return pid;
  }

  // One event: the windows made on the root are watched for damage from their start, before
  // anything can be drawn into them. Gives true for a change of a window of `pid` over its
  // middle.
  bool Handle(const XEvent& e, pid_t pid, bool trace, int64_t start) {
    if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportRawRectangles);
      // A window's number is used again once its client is gone (a window in a frame is not
      // seen going): what was known of the number goes.
      pids[e.xcreatewindow.window] = 0;
      XFlush(dpy);
      return false;
    }
    if (e.type == DestroyNotify) {
      // The X server frees the window's damage object with the window.
      pids.erase(e.xdestroywindow.window);
      return false;
    }
    if (e.type != damageEvent + XDamageNotify) return false;
    const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
    const long owner = PidOf(d.drawable);
    const int cx = d.geometry.width / 2, cy = d.geometry.height / 2;
    const bool middle = d.area.x <= cx && cx < d.area.x + d.area.width && d.area.y <= cy &&
                        cy < d.area.y + d.area.height;
    if (trace)
      std::printf("    %8.2f ms  damage  window 0x%lx (pid %ld, %dx%d): %dx%d at %d,%d\n",
                  static_cast<double>(NowNs() - start) / 1e6, d.drawable, owner,
                  d.geometry.width, d.geometry.height, d.area.width, d.area.height, d.area.x,
                  d.area.y);
    return owner == pid && middle;
  }
};

XWatch::XWatch() : x_(std::make_unique<X>()) {
  x_->dpy = XOpenDisplay(nullptr);
  if (x_->dpy == nullptr) {
    std::fprintf(stderr, "window_bench: cannot open the X display (DISPLAY is %s)\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "not set");
    std::exit(1);
  }
  XSetErrorHandler(IgnoreErrors);
  int damageError = 0;
  if (!XDamageQueryExtension(x_->dpy, &x_->damageEvent, &damageError)) {
    std::fprintf(stderr, "window_bench: the X server has no DAMAGE extension\n");
    std::exit(1);
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(x_->dpy, &major, &minor);
  x_->root = DefaultRootWindow(x_->dpy);
  x_->pidAtom = XInternAtom(x_->dpy, "_NET_WM_PID", False);
  XSelectInput(x_->dpy, x_->root, SubstructureNotifyMask);
  XSync(x_->dpy, False);
}

XWatch::~XWatch() { XCloseDisplay(x_->dpy); }

std::string XWatch::WindowManager() {
  Display* dpy = x_->dpy;
  auto windowOf = [&](Window w, const char* name) -> Window {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1, False, XA_WINDOW, &type,
                           &format, &n, &after, &data) == Success &&
        data != nullptr && format == 32 && n == 1)
      found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return found;
  };
  // A window manager of the EWMH names a window of its own on the root, and its name there.
  const Window check = windowOf(x_->root, "_NET_SUPPORTING_WM_CHECK");
  if (check == 0 || windowOf(check, "_NET_SUPPORTING_WM_CHECK") != check) return {};
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name = "unnamed";
  if (XGetWindowProperty(dpy, check, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 64, False,
                         XInternAtom(dpy, "UTF8_STRING", False), &type, &format, &n, &after,
                         &data) == Success &&
      data != nullptr && format == 8)
    name.assign(reinterpret_cast<const char*>(data), n);
  if (data) XFree(data);
  return name;
}

std::string XWatch::ScreenSize() {
  XWindowAttributes a{};
  XGetWindowAttributes(x_->dpy, x_->root, &a);
  return std::to_string(a.width) + "x" + std::to_string(a.height);
}

int64_t XWatch::FirstPaint(pid_t pid, int timeoutMs, bool trace, int64_t start) {
  const int64_t until = NowNs() + int64_t{timeoutMs} * 1000000;
  pollfd fd{ConnectionNumber(x_->dpy), POLLIN, 0};
  for (;;) {
    while (XPending(x_->dpy) > 0) {
      XEvent e;
      XNextEvent(x_->dpy, &e);
      const int64_t at = NowNs();
      if (x_->Handle(e, pid, trace, start)) return at;
    }
    // The process may have ended without a window (it is left for the caller to reap).
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      return -1;
    if (NowNs() > until) return -1;
    poll(&fd, 1, 5);
  }
}

void XWatch::Drain() {
  XSync(x_->dpy, False);
  while (XPending(x_->dpy) > 0) {
    XEvent e;
    XNextEvent(x_->dpy, &e);
    x_->Handle(e, 0, false, 0);
  }
}
