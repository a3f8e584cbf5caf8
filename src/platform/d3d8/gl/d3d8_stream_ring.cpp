#include "platform/d3d8/gl/d3d8_stream_ring.h"

#include <cstring>
#include <string>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/platform_report.h"

namespace platform::d3d8 {
namespace {

// A title's frame fits a half; a room's doubles it a few times while it warms
// up, and the driver's copy of the ring stays as large as the frames drawn.
constexpr size_t kInitialCapacity = size_t{256} << 10;
// Vertex attributes and 16-bit indices read well from 16-byte boundaries.
constexpr size_t kAlignment = 16;

}  // namespace

StreamRing::~StreamRing() {
  DropFences();
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void StreamRing::DropFences() {
  for (GLsync& fence : fences_) {
    if (fence) glDeleteSync(fence);
    fence = nullptr;
  }
  unfenced_[0] = unfenced_[1] = false;
}

void StreamRing::Fence(int half) {
  fences_[half] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  unfenced_[half] = false;
}

void StreamRing::FrameEnded() {
  frameBytes_ = 0;
  for (int half = 0; half < 2; ++half)
    if (unfenced_[half]) Fence(half);
}

bool StreamRing::Grow(size_t size) {
  size_t capacity = capacity_ ? capacity_ : kInitialCapacity;
  while (capacity < 2 * size) capacity *= 2;
  DropFences();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  capacity_ = head_ = 0;
  if (glGetError() != GL_NO_ERROR) {
    PLATFORM_REPORT("d3d8: no stream buffer of " + std::to_string(capacity) + " bytes");
    return false;
  }
  capacity_ = capacity;
  return true;
}

bool StreamRing::Reserve(size_t size) {
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
  if (size > capacity_ / 2) return Grow(size);
  head_ = (head_ + kAlignment - 1) & ~(kAlignment - 1);
  const size_t half = capacity_ / 2;
  const int current = head_ < half ? 0 : 1;
  if (head_ + size <= half * (current + 1)) return true;
  // A frame that outgrows a half would wait for its own draws at each turn.
  if (frameBytes_ + size > half) return Grow(frameBytes_ + size);
  // Leaving a half: a fence at the frame's end marks its last draw. The other
  // half is written again only once the draws of its previous turn are done,
  // frames ago, so the wait is rarely felt; only a frame that fills a whole
  // half needs the fence of the half it left before it ends. (Orphaning
  // instead would have the driver allocate and clear fresh storage at every
  // turn.)
  unfenced_[current] = true;
  const int next = 1 - current;
  if (unfenced_[next]) Fence(next);
  if (GLsync fence = fences_[next]) {
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(fence);
    fences_[next] = nullptr;
  }
  head_ = half * next;
  return true;
}

bool StreamRing::Put(const void* data, size_t size, size_t* offset) {
  if (!Reserve(size)) return false;
  // Unsynchronised: Reserve saw to it that no queued draw reads the range.
  void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(head_), static_cast<GLsizeiptr>(size),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (!target) {
    PLATFORM_REPORT("d3d8: stream buffer cannot be mapped");
    return false;
  }
  std::memcpy(target, data, size);
  glUnmapBuffer(GL_ARRAY_BUFFER);
  *offset = head_;
  head_ += size;
  frameBytes_ += size;
  return true;
}

}  // namespace platform::d3d8
