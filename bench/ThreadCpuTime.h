#pragma once

#include <ctime>

// The CPU time the calling thread has used, in milliseconds: on a machine shared with other work, the part
// of a stretch of wall time that was this thread's own work.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time the whole process has used, in milliseconds: every thread's work, the workers' too.
inline double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
