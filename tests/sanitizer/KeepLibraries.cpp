// Preloaded into the end-to-end runs of the sanitizer build. Shared libraries are never unloaded, so what a
// graphics driver allocated stays reachable through its own globals at exit, and the leak check, which
// could name no module of an unloaded driver and so suppress none of its leaks, reports the game's own.
extern "C" int dlclose(void*)
{
    return 0;
}
