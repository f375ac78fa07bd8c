// The only symbol exported by the window module (libtallivar_window.so). The executable loads
// the module with dlopen only when a window is needed, so the batch mode never loads Qt. The
// module carries its own copy of the engine; nothing else is exported, so that copy and the
// executable's never mix.
#include "gui_run/run_window.h"

extern "C" __attribute__((visibility("default"))) int tallivar_run_window(int argc, char** argv) {
  return tv::RunGui(argc, argv);
}
