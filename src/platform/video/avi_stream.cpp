/*
 * Opens an AVI file for libavformat through a ReadingFile of its own, picks the requested video
 * stream, checks it and describes it as VfW stream info, then serves that stream's packets and
 * seeks. Open runs OpenFile, avformat_open_input and Describe in that order, and any failure
 * releases the half-built stream, whose destructor frees what was allocated. Frame numbers are
 * stream timestamps minus start_, which ReadPacket subtracts and SeekBefore adds back. The stream
 * is reference counted and deletes itself with its last Release.
 */
#include "platform/video/avi_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/video/ffmpeg_library.h"

namespace platform::vfw {
namespace {
// Keeps a frame's DIB, and everything sized from it, well inside memory.
constexpr int kMaxSide = 4096;
// What FFmpeg reads of the file at a time.
constexpr int kReadSize = 64 * 1024;

// Zero bytes read means the end of the file when the ReadingFile reports no error, and an I/O
// error otherwise.
int ReadForFfmpeg(void* file, uint8_t* data, int size) {
  auto* reading = static_cast<ReadingFile*>(file);
  const size_t got = reading->Read(data, static_cast<size_t>(size));
  if (got > 0) return static_cast<int>(got);
  return reading->Error().empty() ? AVERROR_EOF : AVERROR(EIO);
}

int64_t SeekForFfmpeg(void* file, int64_t offset, int whence) {
  auto* reading = static_cast<ReadingFile*>(file);
  // AVSEEK_SIZE asks for the size without moving; AVSEEK_FORCE is stripped so whence is a plain
  // lseek value, and a failure answers the negated errno.
  if (whence & AVSEEK_SIZE) return static_cast<int64_t>(reading->Size());
  const off_t at = ::lseek(reading->Descriptor(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}
}  // namespace

// Every failure leaves *out null and drops the stream's only reference: AVIERR_ERROR without the
// FFmpeg library, AVIERR_FILEOPEN when the file or container cannot be opened, else Describe's own
// code.
HRESULT AviStream::Open(const std::string& path, LONG number, AviStream** out) {
  *out = nullptr;
  auto* stream = new AviStream();
  HRESULT result = AVIERR_FILEOPEN;
  if (!Ffmpeg()) {
    result = AVIERR_ERROR;
  } else if (stream->OpenFile(path) &&
             Ffmpeg()->avformat_open_input(&stream->format_, path.c_str(), Ffmpeg()->av_find_input_format("avi"),
                                           nullptr) == 0) {
    // Reached only when the AVI demuxer, named rather than probed, accepted the file.
    result = stream->Describe(number);
  }
  if (FAILED(result)) {
    stream->Release();
    return result;
  }
  *out = stream;
  return AVIERR_OK;
}

// FFmpeg reads through the file opened here: by path it would open whatever
// stands at the name, and a FIFO there would hold it.
bool AviStream::OpenFile(const std::string& path) {
  if (!file_.Open(path)) return false;
  // The buffer passes to the reading context once that exists; when the context cannot be made it
  // is freed here.
  auto* buffer = static_cast<unsigned char*>(Ffmpeg()->av_malloc(kReadSize));
  if (buffer) io_ = Ffmpeg()->avio_alloc_context(buffer, kReadSize, 0, &file_, ReadForFfmpeg, nullptr, SeekForFfmpeg);
  if (!io_) {
    Ffmpeg()->av_free(buffer);
    return false;
  }
  format_ = Ffmpeg()->avformat_alloc_context();
  // With pb already set, avformat_open_input reads through this context instead of opening the
  // path itself.
  if (format_) format_->pb = io_;
  return format_ != nullptr;
}

AviStream::~AviStream() {
  // A failed open has freed the format already; the reading context is ours.
  if (format_) Ffmpeg()->avformat_close_input(&format_);
  if (io_) {
    // avio_context_free leaves the buffer, so it is freed first, through io_->buffer, which FFmpeg
    // may have replaced.
    Ffmpeg()->av_free(io_->buffer);
    Ffmpeg()->avio_context_free(&io_);
  }
}

ULONG AviStream::Release() {
  ULONG left = --references_;
  // After an answer of 0 the stream is gone and must not be touched.
  if (left == 0) delete this;
  return left;
}

HRESULT AviStream::Describe(LONG number) {
  LONG seen = 0;
  for (unsigned i = 0; i < format_->nb_streams && !stream_; ++i) {
    // `number` counts video streams only: 1 is the second video stream whatever other streams lie
    // between, and the loop stops at the first match.
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && seen++ == number) {
      stream_ = format_->streams[i];
    }
  }
  if (!stream_) return AVIERR_NODATA;
  const AVCodecParameters& codec = *stream_->codecpar;
  // Sizes past kMaxSide and non-positive time bases are refused before anything is sized from
  // them.
  if (codec.width <= 0 || codec.height <= 0 || codec.width > kMaxSide || codec.height > kMaxSide ||
      stream_->time_base.num <= 0 || stream_->time_base.den <= 0) {
    return AVIERR_BADFORMAT;
  }
  // The demuxer counts time in frames of the stream: one tick is one frame.
  int64_t frames = stream_->nb_frames > 0 ? stream_->nb_frames
                                          : (stream_->duration != AV_NOPTS_VALUE ? stream_->duration : 0);
  if (frames < 0 || frames > INT_MAX) return AVIERR_BADFORMAT;
  // Too few index entries answer AVIERR_FILEOPEN, not a format error.
  if (!IndexHoldsEveryFrame(frames)) return AVIERR_FILEOPEN;
  start_ = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;

  info_.fccType = streamtypeVIDEO;
  info_.fccHandler = codec.codec_tag;
  // dwRate / dwScale is frames per second: a time base of 1/15 gives 15.
  info_.dwScale = static_cast<DWORD>(stream_->time_base.num);
  info_.dwRate = static_cast<DWORD>(stream_->time_base.den);
  info_.dwLength = static_cast<DWORD>(frames);
  info_.dwQuality = 0xFFFFFFFFu;
  info_.rcFrame = RECT{0, 0, codec.width, codec.height};
  return AVIERR_OK;
}

bool AviStream::IndexHoldsEveryFrame(int64_t frames) const {
  const int entries = Ffmpeg()->avformat_index_get_entries_count(stream_);
  // Needs at least one index entry per frame, each lying within the file's bytes: 100 frames with
  // 98 entries fails.
  if (entries < frames) return false;
  const int64_t fileSize = Ffmpeg()->avio_size(format_->pb);
  for (int i = 0; i < entries; ++i) {
    const AVIndexEntry* entry = Ffmpeg()->avformat_index_get_entry(stream_, i);
    if (!entry || entry->pos < 0 || entry->pos + entry->size > fileSize) return false;
  }
  return true;
}

LONG AviStream::SampleToTime(LONG sample) const {
  if (sample < 0) return -1;
  // Milliseconds are sample * 1000 * num / den rounded down, so frame 7 at 1/15 is 7000 / 15 =
  // 466; saturates at INT_MAX.
  int64_t ms = Ffmpeg()->av_rescale_rnd(sample, 1000LL * stream_->time_base.num, stream_->time_base.den, AV_ROUND_DOWN);
  return static_cast<LONG>(std::min<int64_t>(ms, INT_MAX));
}

bool AviStream::ReadPacket(AVPacket* packet) {
  // Packets of other streams are unreferenced and skipped; after a true answer the caller must
  // unreference the packet.
  while (Ffmpeg()->av_read_frame(format_, packet) >= 0) {
    if (packet->stream_index == stream_->index) {
      if (packet->pts != AV_NOPTS_VALUE) packet->pts -= start_;
      if (packet->dts != AV_NOPTS_VALUE) packet->dts -= start_;
      return true;
    }
    Ffmpeg()->av_packet_unref(packet);
  }
  return false;
}

bool AviStream::SeekBefore(int64_t frame) {
  // start_ is added back to turn a frame number into a stream timestamp; AVSEEK_FLAG_BACKWARD
  // picks the key frame at or before it.
  return Ffmpeg()->av_seek_frame(format_, stream_->index, frame + start_, AVSEEK_FLAG_BACKWARD) >= 0;
}

}  // namespace platform::vfw
