#include "kit/services/SystemSound.h"

#include <set>
#include <system_error>

namespace kit {

namespace {

// Guarded by SystemSound::mutex().
std::set<SystemSound::SoundID> g_registered;
SystemSound::SoundID g_nextID = 1;
std::vector<SystemSound::SoundID> g_played;

}

std::mutex& SystemSound::mutex()
{
    static std::mutex m;
    return m;
}

SystemSound::SoundID SystemSound::createSystemSound(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return 0;
    std::lock_guard lock(mutex());
    if (g_nextID == Vibrate)
        ++g_nextID;
    SoundID id = g_nextID++;
    g_registered.insert(id);
    return id;
}

void SystemSound::disposeSystemSound(SoundID id)
{
    std::lock_guard lock(mutex());
    g_registered.erase(id);
}

void SystemSound::playSystemSound(SoundID id)
{
    std::lock_guard lock(mutex());
    if (id == Vibrate || g_registered.count(id))
        g_played.push_back(id);
}

std::vector<SystemSound::SoundID> SystemSound::playedSounds()
{
    std::lock_guard lock(mutex());
    return g_played;
}

void SystemSound::clearPlayedSounds()
{
    std::lock_guard lock(mutex());
    g_played.clear();
}

}
