#include "kit/services/SystemSound.h"

#include <set>
#include <system_error>

namespace kit {

namespace {

// The registry. Made on first use and never destroyed, so that objects torn down at exit (static
// destructors run in no order across files) may still dispose of their sounds.
struct Registry {
    std::mutex mutex;
    std::set<SystemSound::SoundID> registered; // guarded
    SystemSound::SoundID nextID = 1; // guarded
    std::vector<SystemSound::SoundID> played; // guarded
};

Registry& registry()
{
    static auto* r = new Registry;
    return *r;
}

}

std::mutex& SystemSound::mutex()
{
    return registry().mutex;
}

SystemSound::SoundID SystemSound::createSystemSound(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return 0;
    std::lock_guard lock(mutex());
    auto& r = registry();
    if (r.nextID == Vibrate)
        ++r.nextID;
    SoundID id = r.nextID++;
    r.registered.insert(id);
    return id;
}

void SystemSound::disposeSystemSound(SoundID id)
{
    std::lock_guard lock(mutex());
    registry().registered.erase(id);
}

void SystemSound::playSystemSound(SoundID id)
{
    std::lock_guard lock(mutex());
    auto& r = registry();
    if (id == Vibrate || r.registered.count(id))
        r.played.push_back(id);
}

std::vector<SystemSound::SoundID> SystemSound::playedSounds()
{
    std::lock_guard lock(mutex());
    return registry().played;
}

void SystemSound::clearPlayedSounds()
{
    std::lock_guard lock(mutex());
    registry().played.clear();
}

}
