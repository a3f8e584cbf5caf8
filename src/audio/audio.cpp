/*
 * Plays sound effects and music through BASS from a single Audio reached through GetAudio. Init
 * starts the output, then loads the sound bank and the music segments. Each sample file is loaded
 * once, kept by name, and played by its key. Music is either an Ogg or MP3 file played as a sample
 * or any other file loaded as a tracker module. Only one music channel is current: starting new
 * music stops the old, while asking again for the music already playing returns its channel.
 * Segments name a music file with a start order, row and volume factor, and PlaySegment jumps to
 * that place.
 */
#include "audio/audio.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "audio/audio_set.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/files/vfs.h"
#include "core/script/lua_records.h"
#include "core/script/script_helper.h"

namespace audio {

namespace {

constexpr int kOutputRate = 44100;
// Up to ten channels of one sample can play at once.
constexpr DWORD kMaxSamplePlaybacks = 10;
// Ogg and MP3 music at or below this volume is not started at all.
constexpr int kMinSampleMusicVolume = 5;

bool SameName(const std::string& a, const std::string& b) {
  // Music and segment names compare without regard to case, so "Theme.ogg" and "theme.OGG" match.
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Scripts may pass any volume or factor: the sound layer takes 0..100 only,
// and a refused volume would leave the channel at full volume.
int ChannelVolume(float volume) {
  // The negated test also sends NaN to 0. For example, 150 gives 100, 42.7 gives 42 and -3 gives
  // 0.
  if (!(volume > 0.0f)) return 0;
  if (volume >= 100.0f) return 100;
  return static_cast<int>(volume);
}

void SetChannelVolume(DWORD channel, float volume) {
  // The values -1 and -101 leave the frequency and the pan as they are, so only the volume is set.
  BASS_ChannelSetAttributes(channel, -1, ChannelVolume(volume), -101);
}

}  // namespace

Audio::Audio() = default;
Audio::~Audio() = default;

void Audio::Init(const std::string& soundBankFile) {
  // Without the output nothing more is loaded, so the bank stays empty and PlaySound returns 0.
  if (!BASS_Init(1, kOutputRate, 0, nullptr, nullptr)) {
    LOG_LINE(MSG_WARNING, "Unable to load BASS sound system!");
    return;
  }
  soundBank_ = std::make_unique<AudioSet>(*this);
  soundBank_->Load(soundBankFile);
  LoadSegments("sounds/segments.lua");
}

void Audio::Shutdown() {
  BASS_Free();
  soundBank_.reset();
  Clear();
  musicChannel_ = 0;
  currentMusic_.clear();
  currentSegment_.clear();
}

uint32_t Audio::LoadSound(const std::string& fileName, bool loop) {
  // A file loaded earlier returns its key even if loop differs now, so the first loop setting
  // stays.
  if (const LoadedSample* known = Find(fileName)) return known->key;
  vfs::FileData file;
  if (!vfs::GetVFS().LoadFile(fileName, file)) return 0;
  HSAMPLE handle = BASS_SampleLoad(TRUE, file.data, 0, file.size, kMaxSamplePlaybacks,
                                   loop ? BASS_SAMPLE_LOOP : 0);
  // A failed load registers nothing, so the next call tries the file again.
  if (handle == 0) return 0;
  auto* sample = new LoadedSample{handle, KeyOf(fileName), fileName};
  Add(fileName, sample);
  return sample->key;
}

const LoadedSample* Audio::SampleOf(uint32_t sampleKey) const {
  auto found = Entries().find(sampleKey);
  return found == Entries().end() ? nullptr : found->second;
}

HCHANNEL Audio::PlaySample(uint32_t sampleKey, float factor) {
  const LoadedSample* sample = SampleOf(sampleKey);
  // Nothing plays when the effects volume is 0 or below or the key is unknown, and a result of 0
  // means no channel.
  if (sfxVolume_ <= 0 || !sample) return 0;
  HCHANNEL channel = BASS_SampleGetChannel(sample->handle, FALSE);
  if (channel != 0) {
    // For example, sfxVolume_ 80 with factor 0.5 gives 40 times kSfxScale, which ChannelVolume
    // then clamps to 0..100.
    SetChannelVolume(channel, sfxVolume_ * kSfxScale * factor);
    BASS_ChannelPlay(channel, TRUE);
  }
  return channel;
}

bool Audio::IsSamplePlaying(uint32_t sampleKey) const {
  const LoadedSample* sample = SampleOf(sampleKey);
  if (!sample) return false;
  const DWORD count = BASS_SampleGetChannels(sample->handle, nullptr);
  // -1 is the error return, and it counts as nothing playing.
  if (count == 0 || count == static_cast<DWORD>(-1)) return false;
  std::vector<HCHANNEL> channels(count);
  // Channels only end meanwhile, so the second answer never exceeds the first.
  const DWORD filled = BASS_SampleGetChannels(sample->handle, channels.data());
  if (filled == static_cast<DWORD>(-1)) return false;
  channels.resize(std::min(filled, count));
  return std::any_of(channels.begin(), channels.end(),
                     [this](HCHANNEL channel) { return IsChannelPlaying(channel); });
}

bool Audio::IsChannelPlaying(DWORD channel) const { return BASS_ChannelIsActive(channel) == BASS_ACTIVE_PLAYING; }

int Audio::PlaySound(const std::string& setName) {
  return soundBank_ ? soundBank_->PlaySet(setName) : 0;
}

DWORD Audio::PlayMusic(const std::string& fileName, float factor, bool loop) {
  // Asking for the music that is already playing leaves it running from where it is.
  if (BASS_ChannelIsActive(musicChannel_) == BASS_ACTIVE_PLAYING &&
      SameName(fileName, currentMusic_))
    return musicChannel_;
  StopMusic();
  std::string extension = vfs::GetFileExtension(fileName);
  if (extension == "ogg" || extension == "mp3") {
    // A long Ogg sample stays as its file in the sound layer, each channel
    // decoding it as it plays: music held as a sample costs about its file.
    if (uint32_t key = Started() ? LoadSound(fileName, loop) : 0) PlayMusicSample(key, factor);
  } else {
    StartModule(fileName, loop);
  }
  currentMusic_ = fileName;
  return musicChannel_;
}

void Audio::StartModule(const std::string& fileName, bool loop) {
  if (!Started()) return;
  vfs::FileData file;
  if (!vfs::GetVFS().LoadFile(fileName, file)) return;
  DWORD flags = BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS | (loop ? BASS_MUSIC_LOOP : 0);
  HMUSIC music = BASS_MusicLoad(TRUE, file.data, 0, file.size, flags, 0);
  if (music == 0) return;
  LOG_LINE(MSG_COMMENT, "Playing music " + fileName);
  musicChannel_ = music;
  BASS_ChannelSetSync(music, BASS_SYNC_MIXTIME | BASS_SYNC_POS, 3, MusicSyncCallback, nullptr);
  // A module has no factor of its own: the current music scale applies.
  SetMusicVolume(musicVolume_);
  BASS_ChannelPlay(music, TRUE);
}

HCHANNEL Audio::PlayMusicSample(uint32_t sampleKey, float factor) {
  musicScale_ = factor;
  // At a volume of 5 or less no sample music starts, but the factor is still kept for
  // SetMusicVolume.
  if (musicVolume_ <= kMinSampleMusicVolume) return 0;
  StopMusic();
  // The name is cleared here and set again by PlayMusic once this returns.
  currentMusic_.clear();
  const LoadedSample* sample = SampleOf(sampleKey);
  HCHANNEL channel = sample ? BASS_SampleGetChannel(sample->handle, FALSE) : 0;
  if (channel != 0) {
    musicChannel_ = channel;
    SetMusicVolume(musicVolume_);
    BASS_ChannelPlay(channel, TRUE);
  }
  return channel;
}

void Audio::StopMusic() {
  BASS_ChannelStop(musicChannel_);
  BASS_MusicFree(musicChannel_);
  musicChannel_ = 0;
  // Stopping the music also forgets the segment, so PlaySegment with the same name starts it
  // again.
  currentSegment_.clear();
}

void Audio::StopSound(DWORD channel) { BASS_ChannelStop(channel); }

void Audio::StopAll() { StopMusic(); }

void Audio::PlayCD(int /*unused*/) { StopAll(); }

void Audio::SetMusicVolume(int volume) {
  musicVolume_ = volume;
  // The channel gets the volume times the current factor.
  if (musicChannel_ != 0) SetChannelVolume(musicChannel_, volume * musicScale_);
}

void Audio::LoadSegments(const std::string& fileName) {
  WarningBudget warnings(fileName);
  bool loaded = script::ReadRecords(fileName, "AudioSegments", [this](const LuaPlus::LuaObject& element) {
    auto segment = std::make_unique<AudioSegment>();
    segment->name = script::ReadString(element, "Name", "");
    segment->file = script::ReadDataName(element, "File", "");
    // Read whole, not truncated: the factor sets the module's volume, and 0.5
    // must not become silence.
    segment->bias = script::ReadFloat(element, "Bias", 1.0f);
    segment->order = script::ReadInt(element, "Order", 0);
    segment->row = script::ReadInt(element, "Row", 0);
    // The result of Add decides ownership: on success the set keeps the segment, and otherwise the
    // unique_ptr frees it here.
    if (segments_.Add(segment->name, segment.get())) segment.release();
  });
  if (!loaded) LOG_LINE(MSG_ERROR, "Unable to load audio segment file " + fileName + "!");
}

void Audio::PlaySegment(const std::string& name) {
  if (SameName(name, currentSegment_)) return;
  const AudioSegment* segment = segments_.Find(name);
  if (!segment) return;
  // A segment's music always loops, with its bias as the factor.
  DWORD channel = PlayMusic(segment->file, segment->bias, true);
  if (channel == 0) return;
  // The jump happens only once a channel exists. A start that gives no channel leaves no segment
  // current, because StopMusic has cleared it.
  BASS_ChannelSetPosition(channel, BassMusicPosition(segment->order, segment->row));
  currentSegment_ = name;
}

void Audio::MusicSyncCallback(HSYNC /*sync*/, DWORD channel, DWORD /*data*/, void* /*user*/) {
  BASS_ChannelGetPosition(channel);
}

Audio& GetAudio() {
  // A function-local static, made on first use and destroyed at exit.
  static Audio audio;
  return audio;
}

}  // namespace audio
