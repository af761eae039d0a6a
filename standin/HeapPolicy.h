#pragma once

namespace standin {

// How the stand-in's heap gives big bodies' memory back to the system: set once, at the start of
// the process, before any thread is made (the allocator's settings are the process's, every
// thread's). The executable applies it; the benchmarks that run the stand-in in their own process
// apply it too, so that they measure it as it runs (their baselines, in the same process, share it).
class HeapPolicy {
public:
    static void apply();
};

} // namespace standin
