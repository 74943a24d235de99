#pragma once

// The points where the program changes a file on disk: a write, a rename, a deletion. Each file
// primitive passes one just before it acts. The fault tests kill an operation at each of its
// points in turn and prove that no file is lost or half-written: their runner arms the points,
// and the process then kills itself (SIGKILL, as a crash or a power cut ends it) at the point
// OVILIA_KILL_AT_WRITE names. The programs never arm them; a point then only counts.
namespace WritePoints {

void reached();
// Points passed since the start, or since the points were armed.
int passed();
// Counts afresh from here and kills at the point the environment names (none when unset).
void armFromEnvironment();

} // namespace WritePoints
