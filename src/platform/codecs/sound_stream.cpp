/*
 * Opens a sound as a stream that hands out frames on demand. Ogg data gets a Vorbis stream; every
 * other format is decoded whole by DecodeSound and handed out from memory by PcmStream, which
 * Rewind restarts. ReadWholeStream does the reverse: it drains any stream in blocks back into a
 * PcmSound, within kMaxPcmBytes.
 */
#include "platform/codecs/sound_stream.h"

#include <algorithm>
#include <cstring>

namespace platform::sound {

namespace {

// A sound decoded whole, handed out as a stream.
class PcmStream : public SoundStream {
 public:
  explicit PcmStream(PcmSound pcm) : pcm_(std::move(pcm)) {
    rate_ = pcm_.rate;
    channels_ = pcm_.channels;
  }

  size_t Read(int16_t* out, size_t frames) override {
    // next_ never passes FrameCount, so the subtraction cannot wrap, and at the end the copy is
    // zero frames. With 10 frames and next_ at 8, a request for 4 frames gives 2.
    const size_t count = std::min(frames, pcm_.FrameCount() - next_);
    std::memcpy(out, pcm_.samples.data() + next_ * channels_, count * channels_ * sizeof(int16_t));
    next_ += count;
    return count;
  }

  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  PcmSound pcm_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<SoundStream> OpenSoundStream(const void* data, size_t size) {
  // Ogg is tested first, so Vorbis data is streamed instead of decoded whole by DecodeSound.
  if (IsOgg(data, size)) return OpenVorbisStream(data, size);
  PcmSound pcm;
  if (!DecodeSound(data, size, pcm)) return nullptr;
  return std::make_unique<PcmStream>(std::move(pcm));
}

bool ReadWholeStream(SoundStream& stream, PcmSound& out, size_t expectedFrames) {
  out.rate = stream.Rate();
  out.channels = stream.Channels();
  out.samples.clear();
  // expectedFrames only sizes the first allocation; a wrong guess costs reallocations, not
  // correctness.
  out.samples.reserve(expectedFrames * static_cast<size_t>(out.channels));
  constexpr size_t kBlockFrames = 4096;
  int16_t block[kBlockFrames * 2];
  for (;;) {
    const size_t got = stream.Read(block, kBlockFrames);
    if (got == 0) break;
    const size_t count = got * static_cast<size_t>(out.channels);
    // The limit is checked before each insert, so an oversized or endless stream fails as soon as
    // it would pass kMaxPcmBytes.
    if ((out.samples.size() + count) * sizeof(int16_t) > kMaxPcmBytes) return false;
    out.samples.insert(out.samples.end(), block, block + count);
  }
  // A stream that stopped on an error fails even if the samples it gave would pass IsUsablePcm.
  return !stream.Failed() && IsUsablePcm(out);
}

}  // namespace platform::sound
