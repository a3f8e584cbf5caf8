/*
 * Exercises the audio layer's BASS-style API against a mixer that the tests drive themselves. Each
 * fixture test turns offline mixing on, initialises output device 1 at kRate and builds WAV,
 * Vorbis or module files in memory. It then plays channels and pulls the mix through RenderMix,
 * checking interleaved 16-bit stereo frames and the channel state that InspectChannel reports.
 * Positions count bytes of the sound's own format, so a 16-bit mono frame is 2 and a stereo one is
 * 4. One lifecycle test runs outside the fixture, and the module sync test turns offline mixing
 * off again to get a real mixing thread.
 */
#include "platform/audio/bass.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/bass_testing.h"
#include "platform/codecs/sound_decoder.h"
#include "platform/sound_fixtures.h"

namespace {

using platform::testing::InspectChannel;
using platform::testing::RenderMix;
using sound_fixtures::Bytes;

// Output rate for Init and for most fixtures, so one output frame reads exactly one frame of a
// kRate sample until its frequency is changed.
constexpr DWORD kRate = 44100;

// The mix is interleaved stereo, so it needs two values per frame: left at even indices and right
// at odd ones. Render(256) gives 512 values, and mix[200] and mix[201] are frame 100's left and
// right.
std::vector<int16_t> Render(size_t frames) {
  std::vector<int16_t> out(frames * 2);
  RenderMix(out.data(), frames);
  return out;
}

// An empty mix counts as silent, because the loop never runs.
bool IsSilent(const std::vector<int16_t>& mix) {
  for (int16_t s : mix)
    if (s != 0) return false;
  return true;
}

// TRUE makes the first pointer the file's bytes in memory, read from offset 0 for the whole
// length. max caps how many channels the sample may have at once.
HSAMPLE Load(const Bytes& file, DWORD max, DWORD flags) {
  return BASS_SampleLoad(TRUE, file.data(), 0, static_cast<DWORD>(file.size()), max, flags);
}

// Loads a module from memory, like Load, with the same whole-length and zero-offset form.
HMUSIC LoadMusic(const Bytes& file, DWORD flags) {
  return BASS_MusicLoad(TRUE, file.data(), 0, static_cast<DWORD>(file.size()), flags, 0);
}

class BassTest : public ::testing::Test {
 protected:
  // With offline mixing on, the mix moves forward only when a test calls Render, which the
  // frame-exact position checks below depend on.
  void SetUp() override {
    platform::testing::SetOfflineMixing(true);
    ASSERT_TRUE(BASS_Init(1, kRate, 0, nullptr, nullptr));
  }
  // The library is freed before offline mixing is switched back off, the reverse of SetUp.
  void TearDown() override {
    BASS_Free();
    platform::testing::SetOfflineMixing(false);
  }

  // A playing channel of a looping half-level mono sample.
  HCHANNEL PlayLevel(int volume, int pan) {
    // 4410 frames of constant level 16384, looped so that no short render reaches its end. max is
    // 10 so a test can start several of them. A frequency of -1 keeps the sample's own rate.
    HSAMPLE sample = Load(sound_fixtures::MakeLevelWav(kRate, 1, 4410, 16384), 10, BASS_SAMPLE_LOOP);
    HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
    EXPECT_TRUE(BASS_ChannelSetAttributes(channel, -1, volume, pan));
    EXPECT_TRUE(BASS_ChannelPlay(channel, TRUE));
    return channel;
  }
};

TEST(BassLifecycle, CallsFailBeforeInitAndInitIsOnce) {
  EXPECT_FALSE(BASS_Start());
  EXPECT_FALSE(BASS_Free());
  Bytes wav = sound_fixtures::MakeLevelWav(kRate, 1, 100, 1000);
  EXPECT_EQ(Load(wav, 1, 0), 0u);
  // Device 2 is refused, as is a rate of 10; device 0 at kRate is accepted once, and a second Init
  // while live is refused.
  EXPECT_FALSE(BASS_Init(2, kRate, 0, nullptr, nullptr));
  EXPECT_FALSE(BASS_Init(0, 10, 0, nullptr, nullptr));
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  EXPECT_FALSE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  EXPECT_TRUE(BASS_Free());
  // Again after a free, now on the (silent) output device.
  ASSERT_TRUE(BASS_Init(1, kRate, 0, nullptr, nullptr));
  EXPECT_NE(Load(wav, 1, 0), 0u);
  EXPECT_TRUE(BASS_Free());
}

// Volume is a percentage and pan runs from -100 to 100. Pan only lowers the far side: at volume 60
// the near side is 16384 × 0.6 = 9830, and pan 50 halves the left to 4915.
TEST_F(BassTest, SamplePlaysAtItsVolumeAndPan) {
  struct Case {
    int volume, pan, left, right;
  } cases[] = {
      {100, 0, 16384, 16384}, {50, 0, 8192, 8192},   {0, 0, 0, 0},
      {100, -100, 16384, 0},  {100, 100, 0, 16384},  {60, 50, 4915, 9830},
      {60, -50, 9830, 4915},
  };
  for (const Case& c : cases) {
    HCHANNEL channel = PlayLevel(c.volume, c.pan);
    std::vector<int16_t> mix = Render(256);
    // The tolerance of 2 allows for rounding in the volume and pan scaling.
    EXPECT_NEAR(mix[200], c.left, 2) << c.volume << " " << c.pan;
    EXPECT_NEAR(mix[201], c.right, 2) << c.volume << " " << c.pan;
    BASS_ChannelStop(channel);
  }
}

// Each frame is left 8192 and right -4096. Two channels playing the same sample must sum to 16384
// and -8192 on their own sides, with no mixing across to the other side.
TEST_F(BassTest, StereoSampleKeepsItsSidesAndChannelsAddUp) {
  std::vector<int16_t> frames;
  for (int i = 0; i < 1000; ++i) {
    frames.push_back(8192);
    frames.push_back(-4096);
  }
  HSAMPLE stereo = Load(sound_fixtures::MakeWav(kRate, 2, frames), 4, BASS_SAMPLE_LOOP);
  ASSERT_NE(stereo, 0u);
  BASS_ChannelPlay(BASS_SampleGetChannel(stereo, FALSE), TRUE);
  BASS_ChannelPlay(BASS_SampleGetChannel(stereo, FALSE), TRUE);
  std::vector<int16_t> mix = Render(64);
  EXPECT_NEAR(mix[100], 16384, 2);
  EXPECT_NEAR(mix[101], -8192, 2);
}

// Three full-volume channels of 16384 sum to 49152, which must saturate at 32767 rather than wrap
// around to a negative value.
TEST_F(BassTest, LoudMixClipsInsteadOfWrapping) {
  for (int i = 0; i < 3; ++i) PlayLevel(100, 0);
  EXPECT_EQ(Render(64)[100], 32767);
}

// freq -1, volume -1 and pan -101 each mean "keep", and freq 0 brings back the sample's own rate
// of 44100. Any value out of range rejects the whole call, so its in-range parts are not applied
// either: in the {-1, 0, 0} case the volume stays 70.
TEST_F(BassTest, UnchangedValuesLeaveAttributesAlone) {
  HCHANNEL channel = PlayLevel(40, 30);
  struct Case {
    int freq, volume, pan;
    bool accepted;
    int wantFreq, wantVolume, wantPan;
  } cases[] = {
      {-1, -1, -101, true, 44100, 40, 30},  {-1, 70, -101, true, 44100, 70, 30},
      {-1, -1, -20, true, 44100, 70, -20},  {22050, -1, -101, true, 22050, 70, -20},
      {0, -1, -101, true, 44100, 70, -20},  {-1, 101, -101, false, 44100, 70, -20},
      {-1, -2, 0, false, 44100, 70, -20},   {-1, 0, -102, false, 44100, 70, -20},
      {-1, 0, 101, false, 44100, 70, -20},  {50, 0, 0, false, 44100, 70, -20},
      {-1, 0, -100, true, 44100, 0, -100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BASS_ChannelSetAttributes(channel, c.freq, c.volume, c.pan) != FALSE, c.accepted)
        << c.freq << " " << c.volume << " " << c.pan;
    platform::testing::MixerChannelInfo info = InspectChannel(channel);
    EXPECT_EQ(info.freq, c.wantFreq);
    EXPECT_EQ(info.volume, c.wantVolume);
    EXPECT_EQ(info.pan, c.wantPan);
  }
  // An unknown handle is refused.
  EXPECT_FALSE(BASS_ChannelSetAttributes(channel + 1000, -1, 50, -101));
}

TEST_F(BassTest, FrequencyChangesTheRateAtWhichTheSampleIsRead) {
  // 22050 frames at 22050 Hz, not looped, so the channel is still playing after 2000 output
  // frames.
  HSAMPLE sample = Load(sound_fixtures::MakeLevelWav(22050, 1, 22050, 100), 1, 0);
  HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
  BASS_ChannelPlay(channel, TRUE);
  Render(1000);
  // At 22050 Hz against a 44100 Hz output, 1000 output frames read 500 sample frames, which is
  // 1000 bytes of mono 16-bit.
  EXPECT_EQ(BASS_ChannelGetPosition(channel), 500u * 2);
  BASS_ChannelSetAttributes(channel, 44100, -1, -101);
  Render(1000);
  // Raised to 44100, the next 1000 output frames read 1000 more frames: 1500 frames in all, or
  // 3000 bytes.
  EXPECT_EQ(BASS_ChannelGetPosition(channel), 1500u * 2);
}

TEST_F(BassTest, EachSampleHasItsChannelLimit) {
  HSAMPLE sample = Load(sound_fixtures::MakeLevelWav(kRate, 1, 4410, 1000), 3, BASS_SAMPLE_LOOP);
  std::vector<HCHANNEL> channels;
  for (int i = 0; i < 3; ++i) {
    channels.push_back(BASS_SampleGetChannel(sample, FALSE));
    ASSERT_NE(channels.back(), 0u);
    BASS_ChannelPlay(channels.back(), TRUE);
  }
  // With all 3 places taken, asking for only a new channel returns 0.
  EXPECT_EQ(BASS_SampleGetChannel(sample, TRUE), 0u);
  // Without "only new" the longest-playing channel is taken over.
  HCHANNEL fourth = BASS_SampleGetChannel(sample, FALSE);
  EXPECT_NE(fourth, 0u);
  EXPECT_FALSE(InspectChannel(channels[0]).exists);
  EXPECT_EQ(BASS_ChannelIsActive(channels[0]), BASS_ACTIVE_STOPPED);
  EXPECT_TRUE(InspectChannel(channels[1]).exists);
  HCHANNEL live[3] = {};
  ASSERT_EQ(BASS_SampleGetChannels(sample, live), 3u);
  EXPECT_EQ(std::count(live, live + 3, channels[0]), 0);
  EXPECT_EQ(std::count(live, live + 3, fourth), 1);
  // A stopped channel frees its place.
  BASS_ChannelStop(channels[1]);
  EXPECT_NE(BASS_SampleGetChannel(sample, TRUE), 0u);
  EXPECT_EQ(BASS_SampleGetChannels(sample, nullptr), 3u);
  // A null array only counts the live channels; an unknown sample gives -1 as a DWORD.
  EXPECT_EQ(BASS_SampleGetChannels(sample + 1000, nullptr), static_cast<DWORD>(-1));
  // Another sample has its own limit.
  HSAMPLE other = Load(sound_fixtures::MakeLevelWav(kRate, 1, 10, 1000), 1, 0);
  // The first sample being full does not stop this one, which has a limit of 1, from taking a
  // channel.
  EXPECT_NE(BASS_SampleGetChannel(other, TRUE), 0u);
}

TEST_F(BassTest, SampleEndsAndFreesItsChannel) {
  // 1500 frames, not looped: frame 1400 still sounds, and by frame 1600 the channel has ended.
  HSAMPLE sample = Load(sound_fixtures::MakeLevelWav(kRate, 1, 1500, 1000), 1, 0);
  HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
  BASS_ChannelPlay(channel, TRUE);
  std::vector<int16_t> mix = Render(2000);
  EXPECT_EQ(BASS_ChannelIsActive(channel), BASS_ACTIVE_STOPPED);
  EXPECT_NE(mix[2 * 1400], 0);
  EXPECT_EQ(mix[2 * 1600], 0);
  // An ended sample channel is gone, so playing it again fails.
  EXPECT_FALSE(BASS_ChannelPlay(channel, TRUE));
}

// While paused, 500 rendered frames are silent and do not move the position, yet the channel still
// reports playing. After BASS_Start, 100 frames move it by 200 bytes.
TEST_F(BassTest, PauseHoldsEverythingAndStartResumes) {
  HCHANNEL channel = PlayLevel(100, 0);
  EXPECT_FALSE(IsSilent(Render(100)));
  QWORD before = BASS_ChannelGetPosition(channel);
  ASSERT_TRUE(BASS_Pause());
  EXPECT_TRUE(IsSilent(Render(500)));
  EXPECT_EQ(BASS_ChannelGetPosition(channel), before);
  EXPECT_EQ(BASS_ChannelIsActive(channel), BASS_ACTIVE_PLAYING);
  ASSERT_TRUE(BASS_Start());
  EXPECT_FALSE(IsSilent(Render(100)));
  EXPECT_EQ(BASS_ChannelGetPosition(channel), before + 200);
}

TEST_F(BassTest, RefusesWhatIsNoSound) {
  Bytes wav = sound_fixtures::MakeLevelWav(kRate, 1, 100, 1000);
  // The first 30 bytes only, cut off inside the header.
  Bytes truncated(wav.begin(), wav.begin() + 30);
  Bytes noise(3000);
  // A deterministic byte pattern that is not any sound format.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 >> 3);
  EXPECT_EQ(Load(truncated, 1, 0), 0u);
  EXPECT_EQ(Load(noise, 1, 0), 0u);
  // A limit of 0 channels is refused even for a valid file.
  EXPECT_EQ(Load(wav, 0, 0), 0u);
  // FALSE asks for a file path, which this layer refuses here. The next line has a valid pointer
  // but a length of 0.
  EXPECT_EQ(BASS_SampleLoad(FALSE, "sounds/x.wav", 0, 0, 1, 0), 0u);
  EXPECT_EQ(BASS_SampleLoad(TRUE, wav.data(), 0, 0, 1, 0), 0u);
  EXPECT_EQ(LoadMusic(wav, 0), 0u);
  EXPECT_EQ(LoadMusic(noise, 0), 0u);
  EXPECT_EQ(BASS_SampleGetChannel(12345, FALSE), 0u);
}

TEST_F(BassTest, CreatedSampleHoldsWhatWasWrittenAndReportsRefusals) {
  // Finishing a creation that never began returns 0 and sets BASS_ERROR_NOTAVAIL.
  EXPECT_EQ(BASS_SampleCreateDone(), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
  struct Refused {
    DWORD length, freq, chans, max, flags;
  };
  // Refused shapes: a length of 0, an odd length of 3 for 16-bit mono, 6 bytes for 16-bit stereo
  // (which needs multiples of 4), 3 channels, a rate of 10, a limit of 0 and a flag that is not
  // accepted. Each sets BASS_ERROR_ILLPARAM.
  const Refused refused[] = {
      {0, 22050, 1, 1, 0}, {3, 22050, 1, 1, 0}, {6, 22050, 2, 1, 0}, {4, 22050, 3, 1, 0},
      {4, 10, 1, 1, 0},    {4, 22050, 1, 0, 0}, {4, 22050, 1, 1, 1},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(BASS_SampleCreate(r.length, r.freq, r.chans, r.max, r.flags), nullptr) << r.length << " " << r.chans;
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  }

  // The length is in bytes: 8820 bytes is 4410 frames of 16-bit mono. The returned buffer is
  // written before BASS_SampleCreateDone turns it into a sample.
  auto* buffer = static_cast<int16_t*>(BASS_SampleCreate(2 * 4410, 22050, 1, 2, BASS_SAMPLE_LOOP));
  ASSERT_NE(buffer, nullptr);
  std::fill(buffer, buffer + 4410, int16_t{8000});
  HSAMPLE sample = BASS_SampleCreateDone();
  ASSERT_NE(sample, 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_EQ(BASS_SampleCreateDone(), 0u) << "one sample per creation";

  HCHANNEL first = BASS_SampleGetChannel(sample, FALSE);
  HCHANNEL second = BASS_SampleGetChannel(sample, FALSE);
  ASSERT_TRUE(BASS_ChannelPlay(first, TRUE));
  ASSERT_TRUE(BASS_ChannelPlay(second, TRUE));
  // A created sample plays at the rate it was created with, not at the output rate.
  EXPECT_EQ(InspectChannel(first).freq, 22050);
  std::vector<int16_t> mix = Render(64);
  // Two channels of 8000 sum to 16000 on both sides; index 20 is frame 10's left.
  EXPECT_NEAR(mix[20], 16000, 2);
  EXPECT_NEAR(mix[21], 16000, 2);

  // Stopping the sample stops all of its channels and leaves it loadable, so the next line can
  // take a new channel. Freeing it ends the sample, and later calls fail with BASS_ERROR_HANDLE.
  EXPECT_TRUE(BASS_SampleStop(sample));
  EXPECT_TRUE(IsSilent(Render(64)));
  EXPECT_EQ(BASS_SampleGetChannels(sample, nullptr), 0u);
  EXPECT_NE(BASS_SampleGetChannel(sample, FALSE), 0u) << "a stopped sample plays again";

  EXPECT_TRUE(BASS_SampleFree(sample));
  EXPECT_TRUE(IsSilent(Render(64)));
  EXPECT_FALSE(BASS_SampleFree(sample));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  EXPECT_FALSE(BASS_SampleStop(sample));
  EXPECT_EQ(BASS_SampleGetChannel(sample, FALSE), 0u);
}

TEST_F(BassTest, ModulePlaysLoopsAndFrees) {
  Bytes mod = sound_fixtures::MakeModule(1);
  // The same module is loaded twice, once without BASS_MUSIC_LOOP and once with it.
  HMUSIC once = LoadMusic(mod, BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS);
  HMUSIC looped = LoadMusic(mod, BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS | BASS_MUSIC_LOOP);
  ASSERT_NE(once, 0u);
  ASSERT_NE(looped, 0u);
  EXPECT_TRUE(BASS_ChannelPlay(once, TRUE));
  EXPECT_TRUE(BASS_ChannelPlay(looped, TRUE));
  EXPECT_FALSE(IsSilent(Render(4410)));
  // One pattern of 64 rows at the default tempo lasts 7.68 s.
  Render(kRate * 8);
  // Eight seconds covers the 7.68 s pattern: the unlooped module has ended while the looped one
  // keeps playing.
  EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(looped), BASS_ACTIVE_PLAYING);
  // Played again from the start, the ended module plays again.
  EXPECT_TRUE(BASS_ChannelPlay(once, TRUE));
  EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(BASS_MusicFree(once));
  EXPECT_FALSE(InspectChannel(once).exists);
  // A second free of the same handle fails.
  EXPECT_FALSE(BASS_MusicFree(once));
  // A sample channel is no module.
  EXPECT_FALSE(BASS_MusicFree(PlayLevel(50, 0)));
}

HSTREAM LoadStream(const Bytes& file, DWORD flags) {
  return BASS_StreamCreateFile(TRUE, file.data(), 0, file.size(), flags);
}

// A Vorbis stream (read a block at a time) and a WAV one (decoded whole)
// play what the whole file decodes to, loop without a gap, stay after they
// end, and play again from the start.
TEST_F(BassTest, StreamPlaysTheDecodedSoundLoopsAndStaysUntilFreed) {
  // 11000 frames of a 441 Hz tone at half scale, and a level WAV of the same length. Each stream
  // is checked against the samples that DecodeSound gives for the same bytes.
  std::vector<float> tone(11000);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(i * 2 * M_PI * 441.0 / kRate);
  const Bytes files[] = {sound_fixtures::EncodeVorbis(kRate, tone),
                         sound_fixtures::MakeLevelWav(kRate, 1, 11000, 3000)};
  for (const Bytes& file : files) {
    platform::sound::PcmSound pcm;
    ASSERT_TRUE(platform::sound::DecodeSound(file.data(), file.size(), pcm));
    const size_t length = pcm.FrameCount();
    HSTREAM once = LoadStream(file, 0);
    ASSERT_NE(once, 0u);
    EXPECT_FALSE(InspectChannel(once).isMusic);
    EXPECT_EQ(InspectChannel(once).freq, static_cast<int>(kRate));
    ASSERT_TRUE(BASS_ChannelPlay(once, TRUE));
    std::vector<int16_t> mix = Render(length / 2);
    // Mono sound goes to both sides, so comparing the left of each frame with the decoded samples
    // checks every frame exactly.
    for (size_t i = 0; i < length / 2; ++i) ASSERT_EQ(mix[i * 2], pcm.samples[i]) << i;
    EXPECT_EQ(BASS_ChannelGetPosition(once), QWORD{length / 2} * 2);
    // A further full length runs past the end: the stream stops but, unlike a sample channel,
    // still exists until it is freed.
    Render(length);
    EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_STOPPED);
    EXPECT_TRUE(InspectChannel(once).exists);
    ASSERT_TRUE(BASS_ChannelPlay(once, TRUE));
    EXPECT_EQ(Render(1)[0], pcm.samples[0]);
    EXPECT_TRUE(BASS_StreamFree(once));
    EXPECT_FALSE(InspectChannel(once).exists);
    EXPECT_FALSE(BASS_StreamFree(once));

    HSTREAM looped = LoadStream(file, BASS_SAMPLE_LOOP);
    ASSERT_TRUE(BASS_ChannelPlay(looped, TRUE));
    mix = Render(length * 5 / 2);
    // 2.5 lengths of a looped stream wrap with no gap, so frame i plays decoded sample i % length
    // and the position lands at half a length.
    for (size_t i = 0; i < length * 5 / 2; ++i) ASSERT_EQ(mix[i * 2], pcm.samples[i % length]) << i;
    EXPECT_EQ(BASS_ChannelIsActive(looped), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelGetPosition(looped), QWORD{length / 2} * 2);
    // Stopped, it stays silent and can be freed.
    EXPECT_TRUE(BASS_ChannelStop(looped));
    EXPECT_TRUE(IsSilent(Render(100)));
    EXPECT_TRUE(BASS_StreamFree(looped));
  }
}

// A long Ogg Vorbis sample is kept as its file and each channel decodes it
// as it plays: a channel plays what the whole file decodes to, goes when it
// ends, gives way to a newer one beyond the sample's maximum, and loops
// without a gap. A short one is held decoded.
TEST_F(BassTest, LongVorbisSampleChannelsDecodeTheFileAsTheyPlay) {
  std::vector<float> tone(kRate * 4);  // 4 s, 352,800 bytes decoded
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(i * 2 * M_PI * 441.0 / kRate);
  const Bytes file = sound_fixtures::EncodeVorbis(kRate, tone);
  platform::sound::PcmSound pcm;
  ASSERT_TRUE(platform::sound::DecodeSound(file.data(), file.size(), pcm));
  const size_t length = pcm.FrameCount();

  // Limit 2, not looped. Over 4 s, the sample is kept as its file, and each channel reports
  // decoding as it plays.
  const HSAMPLE once = Load(file, 2, 0);
  const HCHANNEL first = BASS_SampleGetChannel(once, FALSE);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(InspectChannel(first).decodesAsItPlays);
  EXPECT_EQ(InspectChannel(first).sample, once);
  EXPECT_EQ(InspectChannel(first).freq, static_cast<int>(kRate));
  ASSERT_TRUE(BASS_ChannelPlay(first, TRUE));
  std::vector<int16_t> mix = Render(length + 100);
  for (size_t i = 0; i < length; ++i) ASSERT_EQ(mix[i * 2], pcm.samples[i]) << i;
  // Once it ends, a sample channel is gone.
  EXPECT_FALSE(InspectChannel(first).exists);

  const HCHANNEL older = BASS_SampleGetChannel(once, FALSE), newer = BASS_SampleGetChannel(once, FALSE);
  // Both places are taken, so only-new is refused while the plain request takes over the older
  // channel.
  EXPECT_EQ(BASS_SampleGetChannel(once, TRUE), 0u);
  EXPECT_NE(BASS_SampleGetChannel(once, FALSE), 0u);
  EXPECT_FALSE(InspectChannel(older).exists);
  EXPECT_TRUE(InspectChannel(newer).exists);
  // A sample channel is not a stream, so BASS_StreamFree refuses it, while stopping it removes it.
  EXPECT_FALSE(BASS_StreamFree(newer));
  EXPECT_TRUE(BASS_ChannelStop(newer));
  EXPECT_FALSE(InspectChannel(newer).exists);

  const HCHANNEL looped = BASS_SampleGetChannel(Load(file, 1, BASS_SAMPLE_LOOP), FALSE);
  ASSERT_TRUE(BASS_ChannelPlay(looped, TRUE));
  mix = Render(length * 5 / 2);
  for (size_t i = 0; i < length * 5 / 2; ++i) ASSERT_EQ(mix[i * 2], pcm.samples[i % length]) << i;
  EXPECT_EQ(BASS_ChannelGetPosition(looped), QWORD{length / 2} * 2);
  ASSERT_TRUE(BASS_ChannelPlay(looped, TRUE));
  EXPECT_EQ(Render(1)[0], pcm.samples[0]);

  tone.resize(kRate / 2);
  // Half a second of sound is short enough for the sample to be held decoded.
  const HCHANNEL shortOne = BASS_SampleGetChannel(Load(sound_fixtures::EncodeVorbis(kRate, tone), 1, 0), FALSE);
  ASSERT_NE(shortOne, 0u);
  EXPECT_FALSE(InspectChannel(shortOne).decodesAsItPlays);
}

// Bytes the heap has handed out, small blocks and mapped ones alike.
size_t HeapInUse() {
  // glibc's counters: uordblks is the bytes in small blocks in use and hblkhd the bytes in mmap'd
  // blocks.
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// Loaded, a long Ogg Vorbis sample holds about its file, not the sound it
// decodes to; channels playing it hold a decoder each, not the sound either.
TEST_F(BassTest, ALongVorbisSampleCostsAboutItsFile) {
  std::vector<float> tone(kRate * 20);  // 1,764,000 bytes decoded
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(i * 2 * M_PI * 441.0 / kRate);
  const Bytes file = sound_fixtures::EncodeVorbis(kRate, tone);
  ASSERT_FALSE(file.empty());
  const size_t decoded = tone.size() * sizeof(int16_t);
  const size_t before = HeapInUse();
  const HSAMPLE sample = Load(file, 10, 0);
  ASSERT_NE(sample, 0u);
  const size_t loaded = HeapInUse() - before;
  // Loading may add no more than the file's size plus 16 KiB to the heap.
  EXPECT_LT(loaded, file.size() + (size_t{16} << 10)) << file.size() << " bytes of file";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
  Render(kRate);
  const size_t playing = HeapInUse() - before;
  // Decoded, the 20 s tone is 1,764,000 bytes. The sample plus three playing channels must stay
  // under half of that, 882,000 bytes.
  EXPECT_LT(playing, decoded / 2) << playing - loaded << " bytes for three channels";
}

TEST_F(BassTest, StreamPlaysAtItsOwnRateAndRefusesWhatIsNoSound) {
  // 30000 stereo frames at 22050 Hz; each frame is 4 bytes.
  HSTREAM half = LoadStream(sound_fixtures::MakeLevelWav(kRate / 2, 2, 30000, 2000), 0);
  ASSERT_NE(half, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(half, TRUE));
  Render(kRate / 2);
  // Half a second at the output rate is half a second of the stream.
  EXPECT_EQ(BASS_ChannelGetPosition(half), QWORD{kRate / 4} * 4);
  EXPECT_TRUE(BASS_ChannelSetAttributes(half, kRate, -1, -101));
  Render(kRate / 4);
  // Set to 44100 Hz, 11025 output frames read 11025 more frames, 22050 in all.
  EXPECT_EQ(BASS_ChannelGetPosition(half), QWORD{kRate / 2} * 4);

  const Bytes noise(3000, 0x33);
  EXPECT_EQ(LoadStream(noise, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
  // With a music flag on a stream, the error is BASS_ERROR_ILLPARAM rather than
  // BASS_ERROR_FILEFORM, so the flags are judged before the data.
  EXPECT_EQ(LoadStream(noise, BASS_MUSIC_RAMPS), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  // A sample channel is no stream.
  EXPECT_FALSE(BASS_StreamFree(PlayLevel(50, 0)));
}

TEST_F(BassTest, ModuleJumpsToTheOrderAndRowAsked) {
  // A module of 3 orders, so orders 0 to 2 are valid.
  HMUSIC music = LoadMusic(sound_fixtures::MakeModule(3), BASS_MUSIC_LOOP);
  ASSERT_NE(music, 0u);
  BASS_ChannelPlay(music, TRUE);
  Render(64);
  EXPECT_EQ(InspectChannel(music).order, 0);
  EXPECT_EQ(InspectChannel(music).row, 0);
  // The jump shows only once some frames are mixed after it, so each check follows a Render.
  ASSERT_TRUE(BASS_ChannelSetPosition(music, BassMusicPosition(2, 16)));
  Render(64);
  EXPECT_EQ(InspectChannel(music).order, 2);
  EXPECT_EQ(InspectChannel(music).row, 16);
  ASSERT_TRUE(BASS_ChannelSetPosition(music, BassMusicPosition(1, 0)));
  Render(64);
  EXPECT_EQ(InspectChannel(music).order, 1);
  EXPECT_EQ(InspectChannel(music).row, 0);
  // Outside the order list, or not in order-and-row form: refused, no jump.
  EXPECT_FALSE(BASS_ChannelSetPosition(music, BassMusicPosition(3, 0)));
  EXPECT_FALSE(BASS_ChannelSetPosition(music, 1000));
  EXPECT_EQ(InspectChannel(music).order, 1);
  HCHANNEL sampleChannel = PlayLevel(50, 0);
  EXPECT_FALSE(BASS_ChannelSetPosition(sampleChannel, BassMusicPosition(0, 0)));
}

struct SyncRecord {
  // The fields are atomic because the callback may run on the mixing thread. calls is raised last,
  // so a reader that sees it raised also sees the other fields written.
  std::atomic<int> calls{0};
  std::atomic<DWORD> channel{0};
  std::atomic<QWORD> position{0};
  std::thread::id thread;
};

void RecordSync(HSYNC, DWORD channel, DWORD, void* user) {
  auto* record = static_cast<SyncRecord*>(user);
  record->channel = channel;
  // The position is read inside the callback, so the test sees where the channel stood when the
  // sync fired.
  record->position = BASS_ChannelGetPosition(channel);
  record->thread = std::this_thread::get_id();
  ++record->calls;
}

TEST_F(BassTest, SyncFiresWhenThePlaybackPassesItsPosition) {
  // A looped sample of 3000 frames, which is 6000 bytes of mono 16-bit.
  HSAMPLE sample = Load(sound_fixtures::MakeLevelWav(kRate, 1, 3000, 1000), 1, BASS_SAMPLE_LOOP);
  HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
  SyncRecord record;
  // Frame 1500 of 16-bit mono.
  ASSERT_NE(BASS_ChannelSetSync(channel, BASS_SYNC_MIXTIME | BASS_SYNC_POS, 3000, RecordSync,
                                &record),
            0u);
  BASS_ChannelPlay(channel, TRUE);
  Render(1000);
  EXPECT_EQ(record.calls, 0);
  Render(1000);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.channel, channel);
  // 4000 bytes is frame 2000, where that render ended, not the 3000 at which the sync was set.
  EXPECT_EQ(record.position, 4000u);
  // Again on the next pass of the loop, not before.
  Render(2000);
  EXPECT_EQ(record.calls, 1);
  Render(1000);
  EXPECT_EQ(record.calls, 2);
  // A sync type of 2 and a null callback are both refused with handle 0.
  EXPECT_EQ(BASS_ChannelSetSync(channel, 2, 0, RecordSync, &record), 0u);
  EXPECT_EQ(BASS_ChannelSetSync(channel, BASS_SYNC_POS, 0, nullptr, nullptr), 0u);
}

TEST_F(BassTest, ModuleSyncRunsOnTheMixingThread) {
  // With offline mixing off, the mix runs on its own thread rather than in Render.
  platform::testing::SetOfflineMixing(false);
  HMUSIC music = LoadMusic(sound_fixtures::MakeModule(1), BASS_MUSIC_LOOP);
  SyncRecord record;
  ASSERT_NE(BASS_ChannelSetSync(music, BASS_SYNC_MIXTIME | BASS_SYNC_POS, 3, RecordSync, &record),
            0u);
  BASS_ChannelPlay(music, TRUE);
  // The test waits up to 300 × 10 ms, which is 3 s, for the first call.
  for (int i = 0; i < 300 && record.calls == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(record.calls, 1);
  EXPECT_EQ(record.channel, music);
  EXPECT_NE(record.thread, std::this_thread::get_id());
}

}  // namespace
