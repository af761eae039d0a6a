#include "kit/services/SystemSound.h"

#include "kit/base/RunLoop.h"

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
// destructors run in no order across files) may still dispose of their sounds.
struct Registry {
    std::mutex mutex;
    std::map<SystemSound::SoundID, std::filesystem::path> registered; // guarded
    SystemSound::SoundID nextID = 1; // guarded
    std::vector<SystemSound::SoundID> played; // guarded
    // Whether sounds are played aloud: the window host shows its window. Guarded.
    bool playsAloud = false;
    // What follows is SDL's, and used on the main thread only, the thread that owns SDL (and
    // guarded besides).
    // Decoded sounds by file; nullopt: not a WAV SDL can read.
    std::map<std::filesystem::path, std::optional<Decoded>> decoded;
    // The audio device is open only while a sound plays: an open device keeps SDL's audio thread
    // waking many times a second. It closes (and SDL's audio stops) once the sound has ended, when
    // `closeTimer` fires, or at once when the host stops playing aloud.
    SDL_AudioDeviceID device = 0; // 0: not open
    SDL_AudioSpec deviceSpec {}; // the format the open device was given
    std::shared_ptr<Timer> closeTimer;
    bool deviceFailed = false; // no device could be opened; not tried again while the window shows
};

Registry& registry()
{
    static auto* r = new Registry;
    return *r;
}

// ALSA reports a machine without a sound card on the console, line after line, when SDL falls back
// to it; the app's sounds are only ever optional, so its messages are dropped. SDL loads ALSA
// itself: the handler is set in the same library, loaded here by its name, before SDL's audio
// starts. Nothing happens where ALSA is not installed.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) { }

void silenceAlsa()
{
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!alsa)
            return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&ignoreAlsaMessage);
        return true;
    }();
    (void)done;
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

void closeDeviceLocked(Registry& r)
{
    if (r.closeTimer)
        r.closeTimer->invalidate();
    r.closeTimer = nullptr;
    if (r.device != 0)
        SDL_CloseAudioDevice(r.device);
    r.device = 0;
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Plays the file aloud while the app shows its window and a device opens; quietly nothing otherwise.
// Main thread.
void playAloudLocked(Registry& r, const std::filesystem::path& file)
{
    if (!r.playsAloud || r.deviceFailed)
        return;
    const auto& sound = decodedLocked(r, file);
    if (!sound || sound->samples.empty())
        return;
    if (r.device != 0 && !sameFormat(r.deviceSpec, sound->spec)) {
        SDL_CloseAudioDevice(r.device);
        r.device = 0;
    }
    if (r.device == 0) {
        silenceAlsa();
        // Quit signals are the window host's (QuitSignals), not SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            r.deviceFailed = true;
            return;
        }
        SDL_AudioSpec wanted = sound->spec;
        wanted.callback = nullptr; // queued audio
        wanted.samples = 1024;
        r.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (r.device == 0) {
            r.deviceFailed = true;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        r.deviceSpec = wanted;
    }
    // A new sound cuts one still playing, as a phone's system sounds do.
    SDL_ClearQueuedAudio(r.device);
    SDL_QueueAudio(r.device, sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    SDL_PauseAudioDevice(r.device, 0);
    // The sound's length, and a little for the device's own buffer to play out; a sound played
    // meanwhile moves the time on.
    const auto& spec = r.deviceSpec;
    double bytesPerSecond = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    double seconds = bytesPerSecond > 0 ? double(sound->samples.size()) / bytesPerSecond : 0;
    if (r.closeTimer)
        r.closeTimer->invalidate();
    r.closeTimer = RunLoop::main().afterDelay(seconds + 0.25, [] {
        auto& closing = registry();
        std::lock_guard lock(closing.mutex);
        closeDeviceLocked(closing);
    });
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
    std::unique_lock lock(mutex());
    auto& r = registry();
    if (id == Vibrate) {
        r.played.push_back(id);
        return;
    }
    auto it = r.registered.find(id);
    if (it == r.registered.end())
        return;
    r.played.push_back(id);
    if (!r.playsAloud)
        return;
    if (RunLoop::isMainThread()) {
        playAloudLocked(r, it->second);
        return;
    }
    // SDL belongs to the main thread: the sound plays there, unless the window has gone by then.
    std::filesystem::path file = it->second;
    lock.unlock();
    RunLoop::main().post([file = std::move(file)] {
        std::lock_guard playing(mutex());
        playAloudLocked(registry(), file);
    });
}

void SystemSound::setPlaysAloud(bool on)
{
    std::lock_guard lock(mutex());
    auto& r = registry();
    r.playsAloud = on;
    // A new window tries the device again.
    r.deviceFailed = false;
    if (!on)
        closeDeviceLocked(r);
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
