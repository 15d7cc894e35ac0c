// What the program sets about its own process before anything else: the signals that would end
// it in the middle of writing a file are ignored, so the write fails and is reported; under a
// limit of the address space (ulimit -v) the thread pool and the allocator are kept to what
// that space can hold, since a thread the pool cannot start ends the process.
#pragma once

// SIGXFSZ (a file size limit) and SIGPIPE (a pipe whose reader has gone): the write that met
// them fails with an error instead.
void IgnoreWriteSignals();

// With a limit of the address space, one arena of the allocator for every thread and as many
// threads as the space left can start, keeping room for the data of a run; none without one.
// Returns the threads the pool may then run at once.
int FitThreadsToAddressSpace();
