#pragma once

namespace corvanta::stats {

// Keeps memory freed by one count for the next one instead of handing it back
// to the system. A count of a few MiB of text allocates and frees buffers of
// several MiB each; by default the C library maps each of them afresh and
// returns it when it is freed, so every count pays a page fault per 4 KiB for
// memory it just had (on the virtual machine measured, a fifth to a half of a
// warm count, and more at 2 MiB than at 1 MiB). Up to 64 MiB of freed memory
// stays with the process. Call once, at the start of a program that counts.
void keepFreedMemoryForReuse();

}  // namespace corvanta::stats
