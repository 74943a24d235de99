/*
 * Maps a position in any numeric range onto the bar, e.g. 25 in 0..50 shows 50.
 */
#include "common/Progress.h"

void Progress::set(double first, double last, double current) {
    if (first < last && first <= current && current <= last) {
        setPercent(static_cast<int>((current - first) * 100.0 / (last - first)));
    } else {
        setPercent(0);
    }
}
