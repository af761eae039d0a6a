#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace kit {

class TestHooks;

// Short system sounds and the vibration, as a phone platform offers them. Every sound asked for is
// recorded, in order, so tests and the headless app can tell what a person would have heard or
// felt. While the app shows its window (the window host says so, setPlaysAloud), a sound is also
// played aloud: its file is decoded once with SDL_LoadWAV (WAV files; other files are registered
// but stay silent) and queued on an SDL audio device that is opened for the sound and closed (with
// SDL's audio) once it has played, by a timer of the main run loop, so an idle app keeps no audio
// thread busy. With no audio device (CI, a machine without sound) playing is silently skipped,
// without messages from the sound system on the console; the vibration is never audible.
// Thread-safe: the notice queue plays from a background queue. SDL is only ever called on the main
// thread, which owns it: a sound played on another thread is recorded at once and played aloud by
// a task of the main run loop. Usable until the process ends, static destructors included: its
// registry is never destroyed.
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

    // The window host's, on the main thread: true once SDL's video runs, so that sounds are played
    // aloud; false before it quits SDL, which closes the audio device and stops SDL's audio at once
    // (nothing of SDL's audio outlives the window).
    static void setPlaysAloud(bool);

    // What was played since the last clear, oldest first.
    static std::vector<SoundID> playedSounds();

private:
    friend class TestHooks;
    // Forgets what was played.
    static void clearPlayedSounds();

    static std::mutex& mutex();
};

}
