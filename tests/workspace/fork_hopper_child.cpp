// A program of a run that never stays the same process: `fork_hopper_child <lock file> exits|stays
// group|sessions`. It takes a lock on the file that every copy of it shares (so a test learns from the lock
// whether any copy still lives), prints "hopping", then forks and lets the parent exit, over and over, each
// child doing the same; it ignores the request to end. With "stays" the first process waits meanwhile; with
// "sessions" each copy first asks for a session of its own. A copy gives up after two minutes, so that a test
// that fails leaves nothing running for long.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    std::signal(SIGTERM, SIG_IGN);
    const int lock = ::open(argv[1], O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
        return 2;
    std::puts("hopping");
    std::fflush(stdout);
    const std::time_t start = std::time(nullptr);
    const bool sessions = std::strcmp(argv[3], "sessions") == 0;
    if (std::strcmp(argv[2], "stays") == 0 && ::fork() > 0) {
        ::sleep(120);
        return 0;
    }
    while (std::time(nullptr) - start < 120) {
        const pid_t child = ::fork();
        if (child > 0)
            ::_exit(0);
        if (child == 0 && sessions)
            ::setsid();
    }
    return 0;
}
