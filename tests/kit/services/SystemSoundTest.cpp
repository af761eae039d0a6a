#include "kit/services/SystemSound.h"
#include "kit/base/Resources.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TestHooks.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using kit::SystemSound;

namespace {

class SystemSoundTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kit::TestHooks::clearPlayedSounds();
    }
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

}
