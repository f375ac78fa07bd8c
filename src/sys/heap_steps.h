// The heap's growth in large steps for the start-up. Every change of the address space (the heap
// growing or shrinking by a step, a library mapped) holds the kernel's lock on it, and every
// thread that touches a new page meanwhile waits for it: the start-up's readers, side by side,
// and the window's loading of Qt would stop one another thousands of times in steps of the
// allocator's default size.
#pragma once

namespace tv {

// On: the heap grows by at least 64 MiB a step, and what is freed stays in it. Off: the C
// library's defaults again, once the start-up is done.
void SetLargeHeapSteps(bool on);

}  // namespace tv
