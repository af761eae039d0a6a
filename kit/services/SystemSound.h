#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace kit {

class TestHooks;

// Short system sounds and the vibration, as a phone platform offers them. Every sound asked for is
// recorded, in order, so tests and the headless app can tell what a person would have heard or
// felt. While the app shows its window (SDL's video is running), a sound is also played aloud:
// its file is decoded once with SDL_LoadWAV (WAV files; other files are registered but stay
// silent) and queued on an SDL audio device that is opened for the sound and closed (with SDL's
// audio) once it has played, so an idle app keeps no audio thread busy. With no audio device (CI,
// a machine without sound) playing is silently skipped, without messages from the sound system on
// the console; the vibration is never audible.
// Thread-safe: the notice queue plays from a background queue. Usable until the process ends,
// static destructors included: its registry is never destroyed.
class SystemSound {
public:
    using SoundID = uint32_t;
    // The vibration, played like any other system sound.
    static constexpr SoundID Vibrate = 4095;

    // Registers a sound file; 0 (no sound) when the file does not exist.
    static SoundID createSystemSound(const std::filesystem::path& file);
    static void disposeSystemSound(SoundID);
    // Plays a registered sound or the vibration; other ids are ignored.
    static void playSystemSound(SoundID);

    // What was played since the last clear, oldest first.
    static std::vector<SoundID> playedSounds();

private:
    friend class TestHooks;
    // Forgets what was played.
    static void clearPlayedSounds();

    static std::mutex& mutex();
};

}
