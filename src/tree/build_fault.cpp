/*
 * Writes each fault's text followed by a line end; no faults, no output.
 */
#include "tree/build_fault.h"

#include "platform/console.h"

void printFaults(Console& console, const BuildFaults& faults) {
    for (const BuildFault& fault : faults) {
        console.write(fault.text);
        console.endLine();
    }
}
