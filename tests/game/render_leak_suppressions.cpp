// The house is drawn in one test here too: the same leak-checker exceptions
// for the GL driver's one-time allocations as the engine's drawing tests.
#include "../engine/render_leak_suppressions.cpp"
