#include "kit/services/SystemSound.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <map>
#include <optional>
#include <system_error>

namespace kit {

namespace {

// The samples of a decoded WAV file, in SDL's format description.
struct Decoded {
    SDL_AudioSpec spec {};
    std::vector<uint8_t> samples;
};

// The registry. Made on first use and never destroyed, so that objects torn down at exit (static
// destructors run in no order across files) may still dispose of their sounds; for the same
// reason the audio device, once open, stays open until the process ends.
struct Registry {
    std::mutex mutex;
    std::map<SystemSound::SoundID, std::filesystem::path> registered; // guarded
    SystemSound::SoundID nextID = 1; // guarded
    std::vector<SystemSound::SoundID> played; // guarded
    // Decoded sounds by file; nullopt: not a WAV SDL can read. Guarded.
    std::map<std::filesystem::path, std::optional<Decoded>> decoded;
    SDL_AudioDeviceID device = 0; // guarded; 0: not open
    SDL_AudioSpec deviceSpec {}; // guarded: the format the open device was given
    bool deviceFailed = false; // guarded: no device could be opened; not tried again
};

Registry& registry()
{
    static auto* r = new Registry;
    return *r;
}

const std::optional<Decoded>& decodedLocked(Registry& r, const std::filesystem::path& file)
{
    auto it = r.decoded.find(file);
    if (it != r.decoded.end())
        return it->second;
    std::optional<Decoded> result;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        result = Decoded { spec, std::vector<uint8_t>(buffer, buffer + length) };
        SDL_FreeWAV(buffer);
    }
    return r.decoded.emplace(file, std::move(result)).first->second;
}

bool sameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b)
{
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

// ALSA's library prints its own complaints (eight lines on a machine with no sound card) when SDL
// tries it; they tell the user nothing, as a failed device only leaves the sound silent. SDL loads
// the library by name, so its message handler is set on the same library first. Under the lock.
void ignoreSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) { }

void silenceSoundLibraryMessages()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    // Kept loaded: the handler must stay set for SDL's use of the library.
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")))
        set(ignoreSoundLibraryMessage);
}

// Plays the file aloud when the app shows its window and a device opens; quietly nothing otherwise.
void playAloudLocked(Registry& r, const std::filesystem::path& file)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || r.deviceFailed)
        return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
        silenceSoundLibraryMessages();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        r.deviceFailed = true;
        return;
    }
    const auto& sound = decodedLocked(r, file);
    if (!sound || sound->samples.empty())
        return;
    if (r.device != 0 && !sameFormat(r.deviceSpec, sound->spec)) {
        SDL_CloseAudioDevice(r.device);
        r.device = 0;
    }
    if (r.device == 0) {
        SDL_AudioSpec wanted = sound->spec;
        wanted.callback = nullptr; // queued audio
        wanted.samples = 1024;
        r.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (r.device == 0) {
            r.deviceFailed = true;
            return;
        }
        r.deviceSpec = wanted;
    }
    // A new sound cuts one still playing, as a phone's system sounds do.
    SDL_ClearQueuedAudio(r.device);
    SDL_QueueAudio(r.device, sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    SDL_PauseAudioDevice(r.device, 0);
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
    r.registered.emplace(id, file);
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
    if (id == Vibrate) {
        r.played.push_back(id);
        return;
    }
    auto it = r.registered.find(id);
    if (it == r.registered.end())
        return;
    r.played.push_back(id);
    playAloudLocked(r, it->second);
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
