// FFmpeg's video libraries, loaded the first time a video needs them. They
// bring some ninety further libraries and about 20 MB of resident pages with
// them, which a process that shows no video should not carry, nor have its
// start-up wait for. Once loaded they stay: some of those libraries allocate
// at load what unloading them never gives back.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

namespace platform::vfw {

// Every FFmpeg function the video layer calls.
#define VANTOR_FFMPEG_CALLS(X)                                                                                \
  X(av_find_input_format) X(av_free) X(av_malloc) X(avformat_alloc_context) X(avio_alloc_context)            \
  X(avio_context_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_log_set_level)            \
  X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_read_frame) X(av_rescale_rnd)                  \
  X(av_seek_frame) X(avcodec_alloc_context3) X(avcodec_descriptor_get) X(avcodec_find_decoder)                \
  X(avcodec_flush_buffers) X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context)          \
  X(avcodec_receive_frame) X(avcodec_send_packet) X(avformat_close_input) X(avformat_index_get_entries_count) \
  X(avformat_index_get_entry) X(avformat_open_input) X(avio_size) X(sws_freeContext) X(sws_getCachedContext)  \
  X(sws_scale)

struct FfmpegCalls {
#define VANTOR_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
  VANTOR_FFMPEG_CALLS(VANTOR_FFMPEG_MEMBER)
#undef VANTOR_FFMPEG_MEMBER
};

// The functions, the libraries loaded by the first call; null when they
// cannot be loaded (missing, or without a function this layer calls).
const FfmpegCalls* Ffmpeg();

}  // namespace platform::vfw
