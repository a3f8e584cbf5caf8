// The stream ring's storage follows the frames drawn through it, and what is
// put reads back where Put says.
#include "platform/d3d8/gl/d3d8_stream_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "offscreen_device.h"

namespace {

using platform::d3d8::StreamRing;

// Puts `count` blocks of `size` bytes, block i filled with i; checks each reads back.
void PutFrame(StreamRing& ring, size_t size, int count) {
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> block(size, static_cast<uint8_t>(i));
    size_t offset = 0;
    ASSERT_TRUE(ring.Put(block.data(), size, &offset));
    std::vector<uint8_t> back(size);
    glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), back.data());
    ASSERT_EQ(back, block) << "block " << i;
  }
  ring.FrameEnded();
}

TEST(StreamRing, StaysSmallForSmallFramesAndGrowsUntilAHalfHoldsAFrame) {
  OffscreenDevice screen{16, 16};
  ASSERT_NE(screen.device(), nullptr);
  StreamRing ring;
  for (int frame = 0; frame < 50; ++frame) PutFrame(ring, 4096, 8);
  const size_t small = ring.Capacity();
  EXPECT_LE(small, size_t{256} << 10) << "a title's frames need no more";

  constexpr size_t kFrame = 40 * 32768;  // a large room's frame
  for (int frame = 0; frame < 20; ++frame) PutFrame(ring, 32768, 40);
  EXPECT_GE(ring.Capacity() / 2, kFrame);
  EXPECT_LE(ring.Capacity() / 2, 2 * kFrame) << "grown only as far as a frame needs";

  const size_t grown = ring.Capacity();
  for (int frame = 0; frame < 20; ++frame) PutFrame(ring, 32768, 40);
  EXPECT_EQ(ring.Capacity(), grown) << "settled once a half holds a frame";
  PutFrame(ring, 3 * grown, 1);
  EXPECT_GE(ring.Capacity(), 6 * grown) << "a single put larger than a half";
}

}  // namespace
