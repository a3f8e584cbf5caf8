/*
 * Implements BakedQuads. Rebuild marks the quads stale and hands out the vertex vector to refill.
 * Draw re-bakes when the quads are stale or the texture changed: Bake draws the quads into a
 * render target sized to the screen area they cover, then keeps a single quad that places that
 * image on screen. When no image can be made, DrawQuads draws the quads directly in batches of
 * quadsPerDraw_.
 */
#include "render/sprites/baked_quads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/device/image.h"
#include "render/sprites/quad_builders.h"

namespace {
// Two triangles of three vertices each.
constexpr uint32_t kQuadVertices = 6;
}

BakedQuads::~BakedQuads() { delete image_; }

std::vector<Vertex2D>& BakedQuads::Rebuild() {
  stale_ = true;
  quads_.clear();
  return quads_;
}

void BakedQuads::Draw(Image* texture) {
  Graphics* graphics = GetGraphics();
  if (!graphics || quads_.empty()) return;
  // A failed bake also clears stale_, so direct drawing continues without retrying until the next
  // Rebuild or texture change.
  if (stale_ || texture != bakedTexture_) {
    inImage_ = Bake(*graphics, texture);
    bakedTexture_ = texture;
    stale_ = false;
  }
  if (!inImage_) {
    DrawQuads(*graphics, texture, quads_);
    return;
  }
  // The image holds its colours weighted by their alpha already.
  graphics->SetRenderState(Graphics::kSourceBlend, Graphics::kBlendOne);
  graphics->SetTexture(0, image_);
  graphics->DrawArray2D(imageQuad_, kQuadVertices, Graphics::kTriangleList);
  // Puts the usual source blend back for later draws.
  graphics->SetRenderState(Graphics::kSourceBlend, Graphics::kBlendSourceAlpha);
}

bool BakedQuads::Bake(Graphics& graphics, Image* texture) {
  // The bounds start inverted so the first vertex sets all four.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const Vertex2D& vertex : quads_) {
    minX = std::min(minX, vertex.x);
    minY = std::min(minY, vertex.y);
    maxX = std::max(maxX, vertex.x);
    maxY = std::max(maxY, vertex.y);
  }
  // Whole pixels around every pixel centre the quads cover, within the screen.
  const int32_t screenWidth = graphics.GetScreenWidth(), screenHeight = graphics.GetScreenHeight();
  const int32_t left = std::max(0, static_cast<int32_t>(std::floor(minX)));
  const int32_t top = std::max(0, static_cast<int32_t>(std::floor(minY)));
  // One pixel past the ceiling, clamped to the screen. For example, maxX 99.5 gives 100 + 1 = 101,
  // which stays 101 on an 800-wide screen.
  const int32_t right = std::min(screenWidth, static_cast<int32_t>(std::ceil(maxX)) + 1);
  const int32_t bottom = std::min(screenHeight, static_cast<int32_t>(std::ceil(maxY)) + 1);
  // Quads wholly off screen leave an empty area, and the caller falls back to direct drawing.
  if (right <= left || bottom <= top) return false;
  const uint32_t width = static_cast<uint32_t>(right - left), height = static_cast<uint32_t>(bottom - top);
  // The target is reused while its size matches and replaced when it does not.
  if (!image_ || image_->GetWidth() != width || image_->GetHeight() != height) {
    delete image_;
    image_ = graphics.CreateRenderTarget(width, height);
  }
  if (!image_ || !graphics.SetRenderTarget(image_)) return false;
  // Cleared first so pixels from an earlier bake do not remain.
  graphics.Clear(0u, 1.0f, 0, 1, 0, 0);
  // A shifted copy puts the area's top-left at the target's origin, while quads_ keep their screen
  // coordinates.
  std::vector<Vertex2D> placed = quads_;
  for (Vertex2D& vertex : placed) {
    vertex.x -= static_cast<float>(left);
    vertex.y -= static_cast<float>(top);
  }
  DrawQuads(graphics, texture, placed);
  // Null returns drawing to the default target.
  graphics.SetRenderTarget(nullptr);
  const float screenW = static_cast<float>(screenWidth), screenH = static_cast<float>(screenHeight);
  // Position and size are given as fractions of the screen: left 100 on an 800-pixel screen is
  // 0.125. UVs 0..1 show the whole image.
  BuildRectQuad(imageQuad_, math::Vec2(static_cast<float>(left) / screenW, static_cast<float>(top) / screenH),
                math::Vec2(static_cast<float>(width) / screenW, static_cast<float>(height) / screenH),
                math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu);
  return true;
}

void BakedQuads::DrawQuads(Graphics& graphics, Image* texture, const std::vector<Vertex2D>& vertices) const {
  // Each batch is quadsPerDraw_ times six vertices. With 10 quads per draw, 25 quads go out as 60,
  // 60 and 30 vertices. The texture is bound again before each batch.
  const size_t batch = static_cast<size_t>(quadsPerDraw_) * kQuadVertices;
  for (size_t first = 0; first < vertices.size(); first += batch) {
    graphics.SetTexture(0, texture);
    graphics.DrawArray2D(&vertices[first], static_cast<uint32_t>(std::min(batch, vertices.size() - first)),
                         Graphics::kTriangleList);
  }
}
