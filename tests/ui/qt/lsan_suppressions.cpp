// Under LeakSanitizer: the font configuration library keeps caches that the process cannot
// free; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
