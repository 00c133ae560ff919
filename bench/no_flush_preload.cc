// Preloaded into the repair benchmark's "no flush" run (LD_PRELOAD): flushes to the device return
// at once, so that run shows what the repair costs without the flush it always makes before it
// names its output. Built for the benchmarks only; no program links it.
#include <unistd.h>

extern "C" int fsync(int) { return 0; }
extern "C" int fdatasync(int) { return 0; }
