// Linked into every test executable of the ThreadSanitizer build (tests/CMakeLists.txt): GLib's
// mutexes, GMutex and the G_LOCK of libraries, wait on futexes of their own, which the tool cannot
// see, so the data such a lock guards looked shared without any order between the threads that
// took it. Pango keeps one HarfBuzz buffer for the whole process behind a G_LOCK, and threads that
// measure text at once each shape in it in turn. These definitions stand in front of GLib's
// (they are the executable's, which the dynamic linker binds first), call GLib's own and tell the
// tool that the lock orders what each holder did.
#include <glib.h>
#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

namespace {

template<typename Function>
Function glibs(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

extern "C" {

void g_mutex_lock(GMutex* mutex)
{
    static const auto lock = glibs<void (*)(GMutex*)>("g_mutex_lock");
    lock(mutex);
    __tsan_acquire(mutex);
}

gboolean g_mutex_trylock(GMutex* mutex)
{
    static const auto trylock = glibs<gboolean (*)(GMutex*)>("g_mutex_trylock");
    gboolean taken = trylock(mutex);
    if (taken)
        __tsan_acquire(mutex);
    return taken;
}

void g_mutex_unlock(GMutex* mutex)
{
    static const auto unlock = glibs<void (*)(GMutex*)>("g_mutex_unlock");
    __tsan_release(mutex);
    unlock(mutex);
}
}
