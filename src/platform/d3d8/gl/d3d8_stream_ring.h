// One OpenGL buffer object that every draw's vertices and indices stream
// through. Handing the driver client memory makes it find fresh upload space
// at each draw (and grow it, with page faults, while a room warms up); a ring
// of our own is reused, written only where no queued draw reads it. It starts
// small, for a title's few sprites, and grows until a half holds a frame.
#pragma once
#include <cstddef>
#include <cstdint>

struct __GLsync;  // OpenGL's fence, as GLsync points to it

namespace platform::d3d8 {

class StreamRing {
 public:
  StreamRing() = default;
  ~StreamRing();
  StreamRing(const StreamRing&) = delete;
  StreamRing& operator=(const StreamRing&) = delete;

  // Copies `size` bytes into the ring, which is left bound as the array and
  // element buffer; `offset` is where they start in it. False (logged) when
  // the driver refuses the buffer. Needs the device's context to be current.
  bool Put(const void* data, size_t size, size_t* offset);
  uint32_t Name() const { return buffer_; }
  size_t Capacity() const { return capacity_; }
  // At a frame's end, once its draws are given: a half left during the frame
  // is marked now. A fence makes the renderer start on what it has, so one
  // marked where the half was left would cut that frame in two, and a
  // software renderer bins each part into memory of its own.
  void FrameEnded();

 private:
  // Room for `size` bytes at the head, bound; the ring is two halves.
  bool Reserve(size_t size);
  // New storage, each half at least `size`: the draws queued keep the old.
  bool Grow(size_t size);
  void DropFences();
  void Fence(int half);

  uint32_t buffer_ = 0;
  size_t capacity_ = 0;
  size_t head_ = 0;
  __GLsync* fences_[2] = {};  // a half's last draw, while it may be queued
  bool unfenced_[2] = {};      // left during this frame, its fence still to come
  size_t frameBytes_ = 0;      // put since the last frame ended
};

}  // namespace platform::d3d8
