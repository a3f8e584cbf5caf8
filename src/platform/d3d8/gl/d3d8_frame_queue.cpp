/*
 * Builds the fence interface on OpenGL sync objects and runs a ring of kFramesAhead fence slots.
 * Each Presented call waits for the fence in the oldest slot, deletes it, and marks the new frame
 * in that slot.
 */
#include "platform/d3d8/gl/d3d8_frame_queue.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::d3d8 {
namespace {

class OpenGlFences : public FrameFences {
 public:
  Fence Mark() override { return glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); }
  // The flush bit makes sure the fence is submitted before the unbounded wait starts.
  void Wait(Fence fence) override { glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED); }
  void Delete(Fence fence) override { glDeleteSync(fence); }
};

}  // namespace

FrameFences& FrameFences::OpenGl() {
  static OpenGlFences fences;
  return fences;
}

void FrameQueue::Presented() {
  // With kFramesAhead 2, the third frame waits on the first frame's fence. The slots start empty,
  // so the first frames skip the wait.
  FrameFences::Fence& oldest = marks_[next_];
  if (oldest) {
    fences_.Wait(oldest);
    fences_.Delete(oldest);
  }
  oldest = fences_.Mark();
  next_ = (next_ + 1) % kFramesAhead;
}

void FrameQueue::Drop() {
  for (FrameFences::Fence& fence : marks_) {
    if (fence) fences_.Delete(fence);
    fence = nullptr;
  }
  next_ = 0;
}

}  // namespace platform::d3d8
