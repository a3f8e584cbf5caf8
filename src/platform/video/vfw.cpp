// The AVIFile calls: streams and frame readers behind their handles.
#include "platform/video/vfw.h"

#include <algorithm>
#include <cstring>

#include "platform/video/avi_frame_decoder.h"
#include "platform/video/avi_stream.h"
#include "platform/video/vfw_testing.h"

namespace {
// The number of AVIFileInit calls not yet matched by AVIFileExit. Streams open only while it is
// above zero.
int initDepth = 0;
}  // namespace

void AVIFileInit() { ++initDepth; }

void AVIFileExit() {
  // Extra exits are ignored, so the depth never goes negative.
  if (initDepth > 0) --initDepth;
}

HRESULT AVIStreamOpenFromFileA(PAVISTREAM* stream, LPCSTR file, DWORD type, LONG number, UINT mode,
                               void* handler) {
  // Checked first so that *stream can be cleared. Every later failure then leaves it null.
  if (!stream) return AVIERR_BADPARAM;
  *stream = nullptr;
  if (!file || type != streamtypeVIDEO || number < 0 || mode != OF_READ || handler) return AVIERR_BADPARAM;
  // Before any AVIFileInit, or after the matching exits, opening fails with a general error rather
  // than a bad parameter.
  if (initDepth == 0) return AVIERR_ERROR;
  return platform::vfw::AviStream::Open(file, number, stream);
}

ULONG AVIStreamRelease(PAVISTREAM stream) { return stream ? stream->Release() : 0; }

HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size) {
  if (!stream) return AVIERR_BADHANDLE;
  if (!info || size < 0) return AVIERR_BADPARAM;
  // Copies at most size bytes, so a caller with a smaller structure receives only its leading
  // fields, and size 0 copies nothing.
  std::memcpy(info, &stream->Info(), std::min<size_t>(static_cast<size_t>(size), sizeof(AVISTREAMINFOA)));
  return AVIERR_OK;
}

// -1 stands for a missing stream, both here and in AVIStreamSampleToTime.
LONG AVIStreamLength(PAVISTREAM stream) { return stream ? stream->Length() : -1; }

LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample) { return stream ? stream->SampleToTime(sample) : -1; }

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, LPBITMAPINFOHEADER) {
  return stream ? platform::vfw::FrameDecoder::Open(stream) : nullptr;
}

LPVOID AVIStreamGetFrame(PGETFRAME reader, LONG position) { return reader ? reader->FrameAt(position) : nullptr; }

HRESULT AVIStreamGetFrameClose(PGETFRAME reader) {
  if (!reader) return AVIERR_BADHANDLE;
  // Closing deletes the reader, so the handle must not be used afterwards.
  delete reader;
  return AVIERR_OK;
}

namespace platform::testing {
int AviFileInitDepth() { return initDepth; }
}  // namespace platform::testing
