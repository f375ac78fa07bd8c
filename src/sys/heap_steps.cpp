#include "sys/heap_steps.h"

#include <malloc.h>

namespace tv {

void SetLargeHeapSteps(bool on) {
  // A new heap of a thread's arena is made writable whole (at most its 64 MiB) at once, and
  // the main heap grows by as much at a time: a step untouched costs no memory.
  constexpr int kStep = 64 << 20;
  // The defaults of mallopt(3) for both.
  constexpr int kDefault = 128 * 1024;
  mallopt(M_TOP_PAD, on ? kStep : kDefault);
  mallopt(M_TRIM_THRESHOLD, on ? 8 * kStep : kDefault);
}

}  // namespace tv
