#include "kit/services/SystemSound.h"
#include "kit/base/Resources.h"
#include "kit/render/SdlHost.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

using kit::SystemSound;

namespace {

class SystemSoundTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        kit::TestHooks::clearPlayedSounds();
        for (size_t i = 0; i < savedDrivers.size(); ++i) {
            if (const char* value = getenv(DriverVariables[i]))
                savedDrivers[i] = value;
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < savedDrivers.size(); ++i) {
            if (savedDrivers[i])
                setenv(DriverVariables[i], savedDrivers[i]->c_str(), 1);
            else
                unsetenv(DriverVariables[i]);
        }
        UITest::TearDown();
    }
    // The window host without a display, with SDL's dummy audio device: sounds are played aloud
    // on it, heard by no one.
    std::unique_ptr<kit::SdlHost> openHost()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto host = kit::SdlHost::open(window, { 1, "test" });
        EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().message.value_or(""));
        return host.ok() ? std::move(host.value()) : nullptr;
    }
    // Plays the sound as the notice queue does, from a thread of its own.
    static void playOnAnotherThread(SystemSound::SoundID id)
    {
        std::thread([id] { SystemSound::playSystemSound(id); }).join();
    }
    // The length of the shipped sound.
    static double soundSeconds()
    {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(kit::Resources::path("sounds/sound.wav").c_str(), &spec, &buffer, &length))
            return 0;
        SDL_FreeWAV(buffer);
        return static_cast<double>(length) / (spec.freq * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8));
    }
    static bool audioRuns() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

    static constexpr std::array<const char*, 2> DriverVariables { "SDL_VIDEODRIVER", "SDL_AUDIODRIVER" };
    std::array<std::optional<std::string>, 2> savedDrivers;
};

// The goal and notice sound the app ships is a short WAV that SDL decodes.
TEST_F(SystemSoundTest, TheShippedSoundIsAShortWav)
{
    auto file = kit::Resources::path("sounds/sound.wav");
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) << SDL_GetError();
    double seconds = static_cast<double>(length) / (spec.freq * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8));
    int peak = 0;
    if (spec.format == AUDIO_S16LSB) {
        for (Uint32 i = 0; i + 1 < length; i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(buffer[i] | (buffer[i + 1] << 8)))));
    }
    SDL_FreeWAV(buffer);
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
}

// Without the app's window nothing is played aloud (no audio device is opened), but every sound
// and vibration is recorded in order; files that are not WAV stay silent and are recorded too.
TEST_F(SystemSoundTest, PlaysAreRecordedAndSilentWithoutAWindow)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto goal = SystemSound::createSystemSound(kit::Resources::path("sounds/sound.wav"));
    auto notWav = tempRoot / "notice.mp3";
    std::ofstream(notWav) << "ID3 not a wav";
    auto other = SystemSound::createSystemSound(notWav);
    ASSERT_NE(goal, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_EQ(SystemSound::createSystemSound(tempRoot / "missing.wav"), 0u);

    SystemSound::playSystemSound(goal);
    SystemSound::playSystemSound(SystemSound::Vibrate);
    SystemSound::playSystemSound(other);
    SystemSound::playSystemSound(4242); // never registered
    SystemSound::disposeSystemSound(other);
    SystemSound::playSystemSound(other);
    EXPECT_EQ(SystemSound::playedSounds(), (std::vector<SystemSound::SoundID> { goal, SystemSound::Vibrate, other }));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio device is touched headless";
    SystemSound::disposeSystemSound(goal);
}

// While the window shows, a sound starts SDL's audio; it stops once the sound has played out, on
// the main run loop's clock, and a sound played meanwhile moves that time on.
TEST_F(SystemSoundTest, AudioStopsOnceTheSoundHasPlayedOut)
{
    auto host = openHost();
    ASSERT_TRUE(host);
    const double length = soundSeconds();
    ASSERT_GT(length, 0.1);
    auto goal = SystemSound::createSystemSound(kit::Resources::path("sounds/sound.wav"));
    SystemSound::playSystemSound(goal);
    ASSERT_TRUE(audioRuns()) << "played aloud on the dummy device";
    advance(length);
    EXPECT_TRUE(audioRuns()) << "still playing out";
    SystemSound::playSystemSound(goal);
    advance(length);
    EXPECT_TRUE(audioRuns()) << "the second sound still plays";
    advance(1);
    EXPECT_FALSE(audioRuns());
    EXPECT_EQ(SystemSound::playedSounds(), (std::vector<SystemSound::SoundID> { goal, goal }));
    host.reset();
    SystemSound::disposeSystemSound(goal);
}

// The notice queue plays from its own thread, and SDL is the main thread's: the sound is recorded
// at once and played aloud when the main run loop takes it.
TEST_F(SystemSoundTest, ASoundFromAnotherThreadIsPlayedAloudOnTheMainThread)
{
    auto host = openHost();
    ASSERT_TRUE(host);
    auto goal = SystemSound::createSystemSound(kit::Resources::path("sounds/sound.wav"));
    playOnAnotherThread(goal);
    EXPECT_EQ(SystemSound::playedSounds(), (std::vector<SystemSound::SoundID> { goal }));
    EXPECT_FALSE(audioRuns()) << "SDL was called on the notice queue's thread";
    runPending();
    EXPECT_TRUE(audioRuns());
    host.reset();
    SystemSound::disposeSystemSound(goal);
}

// A goal sound, then the window closed within its length: the host closes the audio as it quits
// SDL, on its own thread, and leaves nothing of SDL running; a sound asked for just before (still
// on its way to the main thread) or after stays silent.
TEST_F(SystemSoundTest, ClosingTheWindowWithinASoundStopsItsAudioFirst)
{
    auto host = openHost();
    ASSERT_TRUE(host);
    auto goal = SystemSound::createSystemSound(kit::Resources::path("sounds/sound.wav"));
    playOnAnotherThread(goal);
    runPending();
    ASSERT_TRUE(audioRuns());
    playOnAnotherThread(goal);
    host.reset();
    EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL's subsystems left running: " << SDL_WasInit(0);
    runPending();
    advance(soundSeconds() + 1);
    playOnAnotherThread(goal);
    runPending();
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_EQ(SystemSound::playedSounds(), (std::vector<SystemSound::SoundID> { goal, goal, goal }));
    SystemSound::disposeSystemSound(goal);
}

}
