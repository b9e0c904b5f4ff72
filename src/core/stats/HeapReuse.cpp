#include "stats/HeapReuse.h"

#include <malloc.h>

namespace corvanta::stats {

void keepFreedMemoryForReuse() {
  // Blocks up to 32 MiB come from the heap (the largest threshold the C
  // library would reach on its own after a few counts), and the heap keeps up
  // to 64 MiB free at its top before it shrinks.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace corvanta::stats
