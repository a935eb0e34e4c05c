// Writes the monotonic time to standard error, then becomes the program it
// is given: the moment a start-up is measured from, on the clock that
// swapcount.so stamps the program's frames with.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: execstamp PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "swapcount: exec at %ld.%06ld\n", long(t.tv_sec), t.tv_nsec / 1000);
    std::fflush(stderr);
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "execstamp: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
