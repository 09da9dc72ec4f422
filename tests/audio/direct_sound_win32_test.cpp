// The wave player on a real DirectSound device. Under Wine a device exists only when
// its audio driver can open an output; ALSA's null device serves (see
// tests/e2e/wave_player.sh, which runs these tests with one). Without a device the
// tests that need it are skipped, saying why.
#include "audio/DirectSound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "audio/wave_images.h"

namespace {

using wave_images::Chunk;
using wave_images::Image;
using wave_images::pcmFormat;
using wave_images::riff;
using wave_images::samples;

// 8-bit mono at 8000 Hz: half a MiB plays for over a minute, so a position read right
// after a call is far from the end however slowly the machine runs.
constexpr std::size_t kSampleCount = 512 * 1024;

// Built once into a function-local static and shared by the device probe and every test: a 16-byte
// PCM format chunk, then a data chunk of 524288 one-byte samples, which at 8000 samples a second
// is about 65 seconds of sound.
const Image& longSound() {
    static const Image image =
        riff({{"fmt ", pcmFormat(16, 8000, 1, 8)}, {"data", samples(kSampleCount)}});
    return image;
}

// The handle lives in a static, so the pointer given to the player stays valid for the whole run
// and is the same for every player, whatever the player does with it.
HWND* ownerWindow() {
    static HWND window = GetDesktopWindow();
    return &window;
}

// Returns LoadFromMemory's answer, passing the image's exact byte count as the length.
bool loadLongSound(CDirectSound* player) {
    const Image& image = longSound();
    return player->LoadFromMemory(image.bytes.data(), ownerWindow(), image.bytes.size());
}

// Whether DirectSound gives this process a device; asked once.
bool haveSoundDevice() {
    // The probe makes a real load of the same long sound the tests use, so true here means a
    // device was made and accepted a buffer of that size. The probe player is destroyed before the
    // lambda returns, so it adds nothing to InstanceCount by the time any test runs.
    static const bool have = [] {
        CDirectSound probe;
        return loadLongSound(&probe);
    }();
    return have;
}

// Text of the skip message, shown by REQUIRE_SOUND_DEVICE when the probe failed.
constexpr const char* kNoDevice =
    "DirectSound gives no sound device here. Under Wine, run with HOME at a folder whose "
    ".asoundrc holds 'pcm.!default { type null }' (tests/e2e/wave_player.sh does)";

// GTEST_SKIP returns from the function it stands in, so this must be used in the test body itself
// and not inside a helper. The do/while makes it a single statement.
#define REQUIRE_SOUND_DEVICE()                               \
    do {                                                     \
        if (!haveSoundDevice()) GTEST_SKIP() << kNoDevice;   \
    } while (0)

// Needs a loaded player, since it calls through Buffer(). A failing GetStatus is recorded as a
// test failure but still returns 0, so callers' mask checks then see no flags set.
DWORD statusOf(const CDirectSound& player) {
    DWORD status = 0;
    EXPECT_EQ(player.Buffer()->GetStatus(&status), DS_OK);
    return status;
}

// Only the play cursor is returned; the write cursor is read and dropped.
DWORD playPosition(const CDirectSound& player) {
    DWORD play = 0;
    DWORD write = 0;
    EXPECT_EQ(player.Buffer()->GetCurrentPosition(&play, &write), DS_OK);
    return play;
}

// No load happens here, so every call must answer 0 without a buffer. Nested scopes check that
// InstanceCount rises and falls with each player's construction and destruction.
TEST(DirectSound, EmptyPlayerIsNotReadyAndDoesNothing) {
    std::int32_t before = CDirectSound::InstanceCount();
    // Taken before any player exists, so the later comparison holds whether or not an earlier test
    // left a device behind.
    IDirectSound* device = CDirectSound::SharedDevice();
    {
        CDirectSound player;
        EXPECT_EQ(CDirectSound::InstanceCount(), before + 1);
        EXPECT_FALSE(player.IsReady());
        EXPECT_EQ(player.Buffer(), nullptr);
        EXPECT_EQ(player.Play(0, true), 0);
        EXPECT_EQ(player.Play(100, false), 0);
        EXPECT_EQ(player.Stop(), 0);
        EXPECT_EQ(player.Pause(), 0);
        EXPECT_EQ(player.Resume(), 0);
        // Construction does not touch the device.
        EXPECT_EQ(CDirectSound::SharedDevice(), device);
        {
            CDirectSound another;
            EXPECT_EQ(CDirectSound::InstanceCount(), before + 2);
        }
        EXPECT_EQ(CDirectSound::InstanceCount(), before + 1);
    }
    EXPECT_EQ(CDirectSound::InstanceCount(), before);
}

TEST(DirectSound, MissingWaveResourceFailsBeforeAnyDevice) {
    // The executable holds no "WAVE" resource at all.
    ASSERT_EQ(CDirectSound::SharedDevice(), nullptr);
    // Runs without REQUIRE_SOUND_DEVICE: the resource lookup fails before a device would be
    // needed.
    CDirectSound player;
    // A numeric resource id, then a name string: both ways of naming a resource fail the same way.
    EXPECT_FALSE(player.Load(MAKEINTRESOURCEA(4242), ownerWindow()));
    EXPECT_FALSE(player.Load("NO_SUCH_SOUND", ownerWindow()));
    EXPECT_FALSE(player.IsReady());
    // The device is made only after a resource is found, so a failed lookup leaves none.
    EXPECT_EQ(CDirectSound::SharedDevice(), nullptr);
}

// `ready` is both the expected answer of LoadFromMemory and of IsReady afterwards.
struct LoadCase {
    const char* name;
    Image image;
    bool ready;
};

TEST(DirectSoundDevice, LoadAnswersAsTheImageAllows) {
    REQUIRE_SOUND_DEVICE();
    Chunk format{"fmt ", pcmFormat(16)};
    Chunk sound{"data", samples(1000)};
    Chunk empty{"data", {}};
    // In "data declared past the image", the header claims 5000 bytes while only 10 follow. The
    // LIST chunk holds 3 bytes, so it is followed by a pad byte that the parse must step over.
    const LoadCase cases[] = {
        {"format then data", riff({format, sound}), true},
        {"data then format, odd chunk padded", riff({{"LIST", samples(3)}, sound, format}), true},
        {"12-byte format with good data after it", riff({{"fmt ", pcmFormat(12)}, sound}), false},
        {"no data chunk", riff({format}), false},
        {"empty data before the format", riff({empty, format}), false},
        // The parse completes; a buffer of no bytes is what the device refuses.
        {"empty data after the format", riff({format, empty}), false},
        {"data declared past the image", riff({format, {"data", samples(10), 5000}}), false},
        {"not a RIFF image", Image{std::vector<unsigned char>(64, 'x'), {}}, false},
    };
    // A fresh player for each case, so a buffer from an earlier case cannot make IsReady true.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDirectSound player;
        EXPECT_EQ(player.LoadFromMemory(c.image.bytes.data(), ownerWindow(),
                                        c.image.bytes.size()),
                  c.ready);
        EXPECT_EQ(player.IsReady(), c.ready);
        // A failed load leaves nothing to play, so Play answers 0 as on an empty player.
        if (!c.ready) {
            EXPECT_EQ(player.Play(0, false), 0);
        }
    }
}

// DSBLOCK_ENTIREBUFFER makes Lock ignore the offset and size arguments and return the whole buffer
// as one region; the second region is not asked for.
TEST(DirectSoundDevice, BufferHoldsTheSamples) {
    REQUIRE_SOUND_DEVICE();
    CDirectSound player;
    ASSERT_TRUE(loadLongSound(&player));
    void* region = nullptr;
    DWORD size = 0;
    ASSERT_EQ(player.Buffer()->Lock(0, 0, &region, &size, nullptr, nullptr,
                                    DSBLOCK_ENTIREBUFFER),
              DS_OK);
    std::vector<unsigned char> expected = samples(kSampleCount);
    // The buffer must be exactly the 524288 sample bytes, with no format or pad bytes copied in.
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::memcmp(region, expected.data(), size), 0);
    // Unlocked before the player goes out of scope and releases its buffer.
    player.Buffer()->Unlock(region, size, nullptr, 0);
}

// Starts from no player and no device, so it relies on every earlier test, and the probe, having
// destroyed its players.
TEST(DirectSoundDevice, PlayersShareOneDeviceUntilTheLastIsGone) {
    REQUIRE_SOUND_DEVICE();
    ASSERT_EQ(CDirectSound::InstanceCount(), 0);
    ASSERT_EQ(CDirectSound::SharedDevice(), nullptr);

    // Both players exist before either loads: the first load makes the device, and the second load
    // must reuse it.
    auto first = std::make_unique<CDirectSound>();
    auto second = std::make_unique<CDirectSound>();
    EXPECT_EQ(CDirectSound::InstanceCount(), 2);
    ASSERT_TRUE(loadLongSound(first.get()));
    IDirectSound* device = CDirectSound::SharedDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(loadLongSound(second.get()));
    EXPECT_EQ(CDirectSound::SharedDevice(), device);
    EXPECT_NE(first->Buffer(), second->Buffer());

    // A reference of the test's own shows whether the players let go of theirs.
    device->AddRef();
    // With one player gone, the device stays, and the remaining player still plays and stops
    // through it.
    first.reset();
    EXPECT_EQ(CDirectSound::InstanceCount(), 1);
    EXPECT_EQ(CDirectSound::SharedDevice(), device);
    EXPECT_EQ(second->Play(0, false), DS_OK);
    EXPECT_EQ(second->Stop(), DS_OK);

    second.reset();
    EXPECT_EQ(CDirectSound::InstanceCount(), 0);
    EXPECT_EQ(CDirectSound::SharedDevice(), nullptr);
    // Release answering 0 means the test's own AddRef was the last reference, so both players
    // released theirs when the last one was destroyed.
    EXPECT_EQ(device->Release(), 0u) << "the players kept a device reference";

    // The next load makes a device again.
    CDirectSound third;
    // After the device is gone, a load makes a new one.
    EXPECT_TRUE(loadLongSound(&third));
    EXPECT_NE(CDirectSound::SharedDevice(), nullptr);
}

struct ReloadCase {
    const char* name;
    Image second;
    bool ready;
};

// Each case starts from a loaded, looping long sound, and then loads a second image into the same
// player.
TEST(DirectSoundDevice, LoadingAgainReleasesTheFirstBuffer) {
    REQUIRE_SOUND_DEVICE();
    const ReloadCase cases[] = {
        {"second sound loads", riff({{"fmt ", pcmFormat(16)}, {"data", samples(600)}}), true},
        {"second image is damaged", riff({{"fmt ", pcmFormat(12)}, {"data", samples(600)}}),
         false},
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDirectSound player;
        ASSERT_TRUE(loadLongSound(&player));
        IDirectSoundBuffer* first = player.Buffer();
        // This extra reference keeps the first buffer alive after the player drops it, so the
        // Release count below can be read.
        first->AddRef();
        ASSERT_EQ(player.Play(0, true), DS_OK);

        EXPECT_EQ(player.LoadFromMemory(c.second.bytes.data(), ownerWindow(),
                                        c.second.bytes.size()),
                  c.ready);
        EXPECT_EQ(player.IsReady(), c.ready);
        // Even a failed second load drops the first buffer: Buffer no longer returns it.
        EXPECT_NE(player.Buffer(), first);
        // A count of 0 shows the player kept no reference to the first buffer.
        EXPECT_EQ(first->Release(), 0u) << "the first buffer was kept";
    }
}

TEST(DirectSoundDevice, PlayStopPauseAndResume) {
    REQUIRE_SOUND_DEVICE();
    CDirectSound player;
    ASSERT_TRUE(loadLongSound(&player));

    EXPECT_EQ(player.Play(0, true), DS_OK);
    EXPECT_EQ(statusOf(player) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING),
              DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    EXPECT_EQ(player.Stop(), DS_OK);
    EXPECT_EQ(statusOf(player) & DSBSTATUS_PLAYING, 0u);

    // One byte per sample, so 262144 is the middle of the buffer.
    const DWORD half = kSampleCount / 2;
    EXPECT_EQ(player.Play(half, false), DS_OK);
    EXPECT_EQ(statusOf(player) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING),
              DWORD(DSBSTATUS_PLAYING));
    // Playback started at half, so the cursor is at or past it.
    EXPECT_GE(playPosition(player), half);

    EXPECT_EQ(player.Pause(), DS_OK);
    EXPECT_EQ(statusOf(player) & DSBSTATUS_PLAYING, 0u);
    DWORD paused = playPosition(player);
    EXPECT_GE(paused, half);
    // Two reads in a row after Pause must agree: a paused buffer does not move.
    EXPECT_EQ(playPosition(player), paused) << "a stopped buffer kept moving";

    // Resuming plays on from where it stopped, once through.
    EXPECT_EQ(player.Resume(), DS_OK);
    EXPECT_EQ(statusOf(player) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING),
              DWORD(DSBSTATUS_PLAYING));
    // Resume carries on from the paused cursor rather than restarting. The looping flag stays off
    // because the last Play was once through.
    EXPECT_GE(playPosition(player), paused);
    EXPECT_EQ(player.Stop(), DS_OK);
}

TEST(DirectSoundDevice, OffsetBeyondTheSamplesIsClamped) {
    REQUIRE_SOUND_DEVICE();
    CDirectSound player;
    ASSERT_TRUE(loadLongSound(&player));
    // An offset past the end would otherwise land three quarters in (DirectSound takes
    // positions modulo the buffer size); the end itself wraps to the start.
    const DWORD threeQuarters = kSampleCount * 3 / 4;
    // The offset is 524288 + 393216 = 917504. Taken modulo the buffer size it would be 393216, the
    // three-quarter mark, so a cursor below that mark shows the player brought the offset down.
    EXPECT_EQ(player.Play(kSampleCount + threeQuarters, false), DS_OK);
    EXPECT_LT(playPosition(player), threeQuarters);
    EXPECT_EQ(player.Stop(), DS_OK);
}

}  // namespace
