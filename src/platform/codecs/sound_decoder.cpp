/*
 * Sends an in-memory sound to the WAV, Vorbis or MP3 decoder according to its leading bytes. It
 * also gives every decoder the same closing check and a helper that appends raw 16-bit output to a
 * PcmSound.
 */
#include "platform/codecs/sound_decoder.h"

#include <cstring>

namespace platform::sound {

bool IsUsablePcm(const PcmSound& pcm) {
  // The channel test runs first, and && stops there when it fails, so the modulo never divides by
  // zero. For example, 96001 samples at 2 channels fail the modulo test.
  return (pcm.channels == 1 || pcm.channels == 2) && pcm.rate >= kMinRate &&
         pcm.rate <= kMaxRate && pcm.FrameCount() > 0 &&
         pcm.samples.size() % pcm.channels == 0 &&
         pcm.samples.size() * sizeof(int16_t) <= kMaxPcmBytes;
}

void AppendSamples(PcmSound& pcm, const void* bytes, size_t size) {
  // An odd trailing byte is dropped, so 5 bytes give 2 samples.
  const size_t count = size / sizeof(int16_t);
  if (count == 0) return;
  const size_t old = pcm.samples.size();
  pcm.samples.resize(old + count);
  std::memcpy(pcm.samples.data() + old, bytes, count * sizeof(int16_t));
}

bool DecodeSound(const void* data, size_t size, PcmSound& out) {
  if (!data || size < 4) return false;
  const auto* bytes = static_cast<const char*>(data);
  // RIFF must be at offset 0 and WAVE at offset 8. Data that is neither WAV nor Ogg, garbage
  // included, goes to the MP3 decoder, whose result is returned.
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0)
    return DecodeWav(data, size, out);
  if (IsOgg(data, size)) return DecodeVorbis(data, size, out);
  return DecodeMp3(data, size, out);
}

bool IsOgg(const void* data, size_t size) { return data && size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

}  // namespace platform::sound
