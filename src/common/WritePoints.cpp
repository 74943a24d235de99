/*
 * Counts file-change points across threads with atomics and kills the process at the armed count;
 * a kill point of 0 never matches, since the count starts at 1.
 */
#include "common/WritePoints.h"

#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <unistd.h>

namespace WritePoints {

namespace {

std::atomic<int> g_passed{0};
std::atomic<int> g_killAt{0};

} // namespace

void reached() {
    const int n = ++g_passed;
    if (n == g_killAt) ::kill(::getpid(), SIGKILL);
}

int passed() {
    return g_passed;
}

void armFromEnvironment() {
    g_passed = 0;
    g_killAt = qEnvironmentVariableIntValue("OVILIA_KILL_AT_WRITE");
}

} // namespace WritePoints
