#pragma once

// The signals whose default action ends the process (INT, TERM, HUP, QUIT, PIPE, USR1, USR2, ALRM,
// VTALRM, XCPU, IO, PWR, STKFLT and the real-time ones) run the exit hooks registered to run on an
// error, then end the process as the signal would have, so that the parent sees the same status.
// SIGPROF is left alone for profilers, TRAP and SYS for debuggers, and the faults and ABRT to
// endFaultsThroughExitHooks. A signal ignored when the program started is caught all the same (a parent
// such as Python ignores SIGPIPE), so that a closed output ends the program. SIGXFSZ is ignored, so a write past the
// file-size limit (ulimit -f) fails like any other write error. Installing more than once changes nothing.
void endSignalsThroughExitHooks();

// The faults (SEGV, BUS, FPE, ILL) and ABRT run the exit hooks registered to run on an error too,
// so that a crash or an abort leaves no temporary file, then take the action that was theirs before
// (the default, or a sanitizer's report): a fault of the program's own runs its instruction again,
// any other is raised again. The main thread's handler runs on a stack of its own, so that a stack
// overflow is caught too. Installing more than once changes nothing.
void endFaultsThroughExitHooks();
