// A second copy of the program, as far as access markers go: takes the lock of the file given as
// argument, says "held" or "refused" on its standard output, and keeps the lock until its
// standard input closes (or it is killed).
#include "platform/LockedFile.h"

#include <QString>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    LockedFile marker;
    const bool held = marker.take(QString::fromLocal8Bit(argv[1]));
    std::fputs(held ? "held\n" : "refused\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
    return held ? 0 : 1;
}
