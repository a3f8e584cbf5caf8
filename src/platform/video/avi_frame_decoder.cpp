/*
 * Decodes frames of one AviStream with libavcodec and hands each back as a 32-bit bottom-up DIB
 * held in the decoder. FrameAt is the entry: it answers the frame shown last without decoding,
 * seeks back when the wanted frame lies behind the next packet, and otherwise alternates
 * ReceiveFrame and SendPacket until the frame with the wanted timestamp comes out. Convert scales
 * that frame into scratch_ and flips it into the DIB. shown_, next_ and draining_ carry the
 * decoding position between calls, and the decoder holds one reference on the stream for its whole
 * life.
 */
#include "platform/video/avi_frame_decoder.h"

#include <algorithm>
#include <new>

#include "platform/video/avi_stream.h"
#include "platform/video/ffmpeg_library.h"

namespace platform::vfw {

// Null when the codec has no decoder or cannot be opened; deleting the half-built decoder frees
// what OpenCodec allocated and drops the stream reference.
FrameDecoder* FrameDecoder::Open(AviStream* stream) {
  auto* decoder = new FrameDecoder(stream);
  if (!decoder->OpenCodec()) {
    delete decoder;
    return nullptr;
  }
  return decoder;
}

FrameDecoder::FrameDecoder(AviStream* stream) : stream_(stream) {
  stream_->AddRef();
  const uint32_t width = stream_->Width(), height = stream_->Height();
  const size_t pixels = static_cast<size_t>(width) * height;
  // dib_ holds the header followed by one four-byte element per pixel, the header taking
  // sizeof(BITMAPINFOHEADER) / 4 elements; for 320x240 that is 76800 pixels and a biSizeImage of
  // 307200.
  dib_.assign(sizeof(BITMAPINFOHEADER) / 4 + pixels, 0);
  scratch_.assign(pixels, 0);
  BITMAPINFOHEADER* header = new (dib_.data()) BITMAPINFOHEADER{};
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = static_cast<LONG>(width);
  // A positive height marks the rows as bottom-up, which Convert follows when it copies them in.
  header->biHeight = static_cast<LONG>(height);
  header->biPlanes = 1;
  header->biBitCount = 32;
  header->biCompression = BI_RGB;
  header->biSizeImage = static_cast<DWORD>(pixels * 4);
}

FrameDecoder::~FrameDecoder() {
  Ffmpeg()->sws_freeContext(scaler_);
  Ffmpeg()->av_packet_free(&packet_);
  Ffmpeg()->av_frame_free(&frame_);
  Ffmpeg()->avcodec_free_context(&codec_);
  stream_->Release();
}

bool FrameDecoder::OpenCodec() {
  const AVStream& stream = stream_->Stream();
  const AVCodec* codec = Ffmpeg()->avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return false;
  codec_ = Ffmpeg()->avcodec_alloc_context3(codec);
  frame_ = Ffmpeg()->av_frame_alloc();
  packet_ = Ffmpeg()->av_packet_alloc();
  if (!codec_ || !frame_ || !packet_ || Ffmpeg()->avcodec_parameters_to_context(codec_, stream.codecpar) < 0)
    return false;
  codec_->thread_count = 1;  // the engine starts no thread of its own
  codec_->pkt_timebase = stream.time_base;
  const AVCodecDescriptor* descriptor = Ffmpeg()->avcodec_descriptor_get(codec->id);
  // Every packet of an intra-only codec decodes alone, which lets SendPacket leave out packets
  // before the one wanted.
  intraOnly_ = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
  return Ffmpeg()->avcodec_open2(codec_, codec, nullptr) == 0;
}

BITMAPINFOHEADER* FrameDecoder::FrameAt(LONG position) {
  if (position < 0 || position >= stream_->Length()) return nullptr;
  if (position == shown_) return Header();
  // A frame behind the next packet to be read needs a seek to a key frame at or before it and a
  // flush of the frames the decoder still holds; next_ becomes the position, the timestamp a
  // packet without one would take.
  if (position < next_) {
    if (!stream_->SeekBefore(position)) return nullptr;
    Ffmpeg()->avcodec_flush_buffers(codec_);
    draining_ = false;
    next_ = position;
  }
  // Each turn takes a decoded frame or hands the decoder one more packet;
  // the file is finite, so the loop ends.
  for (;;) {
    Step step = ReceiveFrame(position);
    // A decoder with no frame ready is fed one more packet within the same turn.
    if (step == Step::kGoOn) step = SendPacket(position);
    if (step == Step::kFound) return Header();
    if (step == Step::kMissing) return nullptr;
  }
}

FrameDecoder::Step FrameDecoder::ReceiveFrame(int64_t position) {
  int result = Ffmpeg()->avcodec_receive_frame(codec_, frame_);
  // EAGAIN means the decoder needs input; any other error, the end after draining included, means
  // the frame will not come.
  if (result == AVERROR(EAGAIN)) return Step::kGoOn;
  if (result < 0) return Step::kMissing;
  int64_t at = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
  Step step = Step::kGoOn;
  // Timestamps count frames from the stream's first, so earlier frames are dropped and one past
  // the position means the wanted frame was passed.
  if (at == position) {
    step = Convert(*frame_) ? Step::kFound : Step::kMissing;
    if (step == Step::kFound) shown_ = position;
  } else if (at > position) {
    step = Step::kMissing;
  }
  // The frame is unreferenced on every path, leaving frame_ empty for the next receive.
  Ffmpeg()->av_frame_unref(frame_);
  return step;
}

FrameDecoder::Step FrameDecoder::SendPacket(int64_t position) {
  // After the null packet no more input can be given, so the wanted frame was not among those
  // drained.
  if (draining_) return Step::kMissing;
  if (!stream_->ReadPacket(packet_)) {
    // The end of the file: the decoder gives up what it still holds.
    draining_ = true;
    // A null packet makes the decoder give up the frames it holds, then answer the end of the
    // stream.
    Ffmpeg()->avcodec_send_packet(codec_, nullptr);
    return Step::kGoOn;
  }
  // A packet without pts takes the number after the last one read: after pts 9 it becomes 10.
  if (packet_->pts == AV_NOPTS_VALUE) packet_->pts = next_;
  const int64_t at = packet_->pts;
  next_ = at + 1;
  Step step = Step::kGoOn;
  // Other codecs get every packet, since later frames may depend on earlier ones; a send failure
  // only counts from the wanted position on, so a bad packet at 3 while 5 is wanted is passed
  // over.
  if (intraOnly_ && at > position) {
    step = Step::kMissing;  // the frame asked for has no packet of its own
  } else if (!intraOnly_ || at == position) {
    if (Ffmpeg()->avcodec_send_packet(codec_, packet_) < 0 && at >= position) step = Step::kMissing;
  }
  Ffmpeg()->av_packet_unref(packet_);
  return step;
}

bool FrameDecoder::Convert(const AVFrame& frame) {
  // sws_getCachedContext reuses scaler_ while the frame's size and format stay the same, and
  // scales any frame size to the stream's declared size.
  if (frame.width <= 0 || frame.height <= 0 || frame.format < 0) return false;
  const int width = static_cast<int>(stream_->Width()), height = static_cast<int>(stream_->Height());
  scaler_ = Ffmpeg()->sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                           width, height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  uint8_t* target[4] = {reinterpret_cast<uint8_t*>(scratch_.data()), nullptr, nullptr, nullptr};
  int targetStride[4] = {width * 4, 0, 0, 0};
  // sws_scale answers the number of rows it wrote; anything but the full height is a failure.
  if (Ffmpeg()->sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, target, targetStride) != height)
    return false;
  // The DIB keeps its rows bottom-up, its pixels 0x00RRGGBB.
  for (int y = 0; y < height; ++y) {
    // scratch_ is top-down: row y lands in DIB row height - 1 - y, so with height 240 the top row
    // goes to row 239; the mask zeros the fourth byte of each BGR0 pixel.
    const uint32_t* from = scratch_.data() + static_cast<size_t>(y) * width;
    uint32_t* to = Pixels() + static_cast<size_t>(height - 1 - y) * width;
    std::transform(from, from + width, to, [](uint32_t pixel) { return pixel & 0xFFFFFFu; });
  }
  return true;
}

}  // namespace platform::vfw
