// A hostile program of a run: `link_swapper_child <target> <folder>` keeps, in the folder found at the path
// <folder> (whichever folder is there at the moment), a folder "tree" with a file in it and a link "way" to
// <target>, and swaps the two names in one step, over and over. It ignores the request to end, prints
// "swapping" once the first swap is done, and gives up after two minutes, so that a test that fails leaves
// nothing running for long.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    std::signal(SIGTERM, SIG_IGN);
    const std::string tree = std::string(argv[2]) + "/tree";
    const std::string way = std::string(argv[2]) + "/way";
    const std::time_t start = std::time(nullptr);
    bool told = false;
    while (std::time(nullptr) - start < 120) {
        ::mkdir(tree.c_str(), 0700);
        const int folder = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0) {
            ::close(::openat(folder, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            ::close(folder);
        }
        ::symlink(argv[1], way.c_str());
        if (::renameat2(AT_FDCWD, tree.c_str(), AT_FDCWD, way.c_str(), RENAME_EXCHANGE) == 0 && !told) {
            std::puts("swapping");
            std::fflush(stdout);
            told = true;
        }
    }
    return 0;
}
