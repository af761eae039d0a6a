#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace kit {

class TestHooks;

// Short system sounds and the vibration, as a phone platform offers them. This stand-in plays
// nothing: it registers sound files and records, in order, every sound it is asked to play, so
// tests and the headless app can tell what a person would have heard or felt. Thread-safe: the
// notice queue plays from a background queue. Usable until the process ends, static destructors
// included: its registry is never destroyed.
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
