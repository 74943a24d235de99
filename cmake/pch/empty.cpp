// Compiles the shared precompiled header of its target; nothing else.
