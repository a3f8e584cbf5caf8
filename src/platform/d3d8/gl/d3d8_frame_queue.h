// Direct3D lets the CPU run only a few frames ahead of the picture. OpenGL
// may queue many more: a software renderer bins each queued frame into memory
// of its own, so a CPU far ahead grows the heap (page faults on the drawing
// thread) and then stalls for a long while when a buffer it reuses is still
// read. Each presented frame is marked with a fence, and the frame
// kFramesAhead before it is waited for: the wait comes a little every frame.
#pragma once
#include <cstddef>

struct __GLsync;  // OpenGL's fence, as GLsync points to it

namespace platform::d3d8 {

// How frames are marked and waited for: OpenGL's fences, or a stand-in that
// records the calls.
class FrameFences {
 public:
  using Fence = __GLsync*;

  virtual ~FrameFences() = default;
  // A fence behind the commands given so far.
  virtual Fence Mark() = 0;
  // Returns once the commands before the fence are done.
  virtual void Wait(Fence fence) = 0;
  virtual void Delete(Fence fence) = 0;

  // OpenGL's, in the current context.
  static FrameFences& OpenGl();
};

class FrameQueue {
 public:
  static constexpr size_t kFramesAhead = 2;

  explicit FrameQueue(FrameFences& fences) : fences_(fences) {}
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  // After a frame is presented: marks it, and waits until the frame
  // kFramesAhead before it is drawn. Needs the device's context current.
  void Presented();
  // Deletes the fences; while the device's context is current, before it goes.
  void Drop();

 private:
  FrameFences& fences_;
  FrameFences::Fence marks_[kFramesAhead] = {};
  size_t next_ = 0;  // the oldest mark, replaced by the next frame's
};

}  // namespace platform::d3d8
