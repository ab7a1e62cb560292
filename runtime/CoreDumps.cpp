/*
 * Turns off core dumps and the process's dumpable flag on Linux; elsewhere does nothing.
 */
#include "runtime/CoreDumps.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)

#include <sys/prctl.h>
#include <sys/resource.h>

void DisableCoreDumps()
{
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

#else

void DisableCoreDumps() {}

#endif
