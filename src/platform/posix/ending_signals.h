#pragma once

// The signals whose default action ends the process (INT, TERM, HUP, QUIT, PIPE, USR1, USR2, ALRM,
// VTALRM, XCPU, IO, PWR, STKFLT and the real-time ones) run the exit hooks registered to run on an
// error, then end the process as the signal would have, so that the parent sees the same status.
// SIGPROF is left alone for profilers, and the faults (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS) for the
// sanitizers' reports. A signal ignored when the program started is caught all the same (a parent
// such as Python ignores SIGPIPE), so that a closed output ends the program. SIGXFSZ is ignored, so a write past the
// file-size limit (ulimit -f) fails like any other write error. Installing more than once changes nothing.
void endSignalsThroughExitHooks();
