/*
 * Exercises board decorations through a stub board: adding them by cell and layer, hit testing
 * with quarter turns, the list order that drives the front and back drawing passes, taking and
 * deleting under a point, dragging in screen space, sprite state at draw time and animation-cycle
 * ticks. A recording graphics object captures binds and draws, and the sprite set is cleared after
 * each test so named animations do not carry into the next one.
 */
#include "well/decoration.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "render/recording_graphics.h"
#include "render/sprites/sprite_set.h"

namespace {

using board_testing::StubWell;

// A board of 0.1 x 0.1 cells, decorations whose images are 80 x 30 pixels
// (0.1 x 0.05 of the screen).
class DecorationTest : public ::testing::Test {
 protected:
  void SetUp() override { board_.CreateCells(4, 4); }
  void TearDown() override { ui::GetSpriteSet()->Clear(); }
  // Adds with a zero offset and returns the first listed decoration with that image name, or
  // nullptr if none has it; tests that look decorations up this way give each one its own image.
  well::Decoration* Add(const std::string& image, int32_t x, int32_t y, int32_t layer, int32_t rotation = 0) {
    board_.AddDecoration(image, x, y, 0, 0, {0.0f, 0.0f}, layer, rotation);
    for (well::Decoration* decoration : board_.GetDecorations()) {
      if (decoration->GetImageName() == image) return decoration;
    }
    return nullptr;
  }
  RecordingGraphics graphics_;
  StubWell board_;
};

TEST_F(DecorationTest, HitTestsIncludeTheEdgesAndTurnWithAQuarterTurn) {
  well::Decoration* flat = Add("flat_80x30.png", 1, 1, 3);
  EXPECT_FLOAT_EQ(flat->GetSize().x, 0.1f);
  EXPECT_FLOAT_EQ(flat->GetSize().y, 0.05f);
  // From cell (1, 1) the unturned 80 x 30 image covers (0.1, 0.1) to (0.2, 0.15), and both corners
  // count as hits; (0.15, 0.17) lies below it and (0.09, 0.12) left of it. Turns 1 and 3 swap the
  // extents to 0.05 x 0.1, so (0.12, 0.19) now hits and (0.17, 0.12) misses, while turn 2 keeps
  // the unturned box.
  const struct {
    int32_t rotation;
    math::Vec2 point;
    bool hit;
  } cases[] = {
      {0, {0.1f, 0.1f}, true},     {0, {0.2f, 0.15f}, true},  {0, {0.15f, 0.17f}, false},
      {0, {0.09f, 0.12f}, false},  {1, {0.12f, 0.19f}, true}, {1, {0.17f, 0.12f}, false},
      {3, {0.12f, 0.19f}, true},   {2, {0.17f, 0.12f}, true}, {2, {0.12f, 0.19f}, false},
  };
  for (const auto& c : cases) {
    flat->SetRotation(c.rotation);
    EXPECT_EQ(flat->HitTest(c.point), c.hit) << c.rotation << " " << c.point.x << "," << c.point.y;
  }
}

TEST_F(DecorationTest, QuarterTurnsWrapAndNegativeLayersBecomeZero) {
  // Every value lands in 0..3 by a wrap that keeps negatives positive: -1 gives 3, -6 gives 2, and
  // the extremes INT32_MIN and INT32_MAX give 0 and 3.
  const struct {
    int32_t given, kept;
  } turns[] = {{0, 0}, {3, 3}, {4, 0}, {5, 1}, {-1, 3}, {-6, 2}, {INT32_MIN, 0}, {INT32_MAX, 3}};
  for (const auto& t : turns) {
    well::Decoration decoration(&board_);
    decoration.SetRotation(t.given);
    EXPECT_EQ(decoration.GetRotation(), t.kept) << t.given;
  }
  // A negative layer is stored as 0 rather than refused, since Add still finds the decoration.
  EXPECT_EQ(Add("under.png", 0, 0, -4)->GetLayer(), 0);
}

// Highest layer first, equal layers in the order they came, wherever a
// newcomer falls among them; each drawing pass takes its layers in that order.
TEST_F(DecorationTest, TheListKeepsTheHighestLayerFirstAndEqualLayersInTheirOrder) {
  // Layer -1 on g.png is kept as 0, so it sorts among a, c and k, after m's layer 1.
  const struct {
    const char* image;
    int32_t layer;
  } arrivals[] = {
      {"a.png", 0}, {"b.png", 4}, {"c.png", 0}, {"d.png", 2}, {"e.png", 4},  {"f.png", 3}, {"g.png", -1},
      {"h.png", 2}, {"i.png", 9}, {"j.png", 3}, {"k.png", 0}, {"l.png", 4},  {"m.png", 1}, {"n.png", 9},
  };
  for (const auto& arrival : arrivals) Add(arrival.image, 0, 0, arrival.layer);
  std::string order;
  for (const well::Decoration* decoration : board_.GetDecorations()) order += decoration->GetImageName()[0];
  // The expected string follows the layers 9, 9, 4, 4, 4, 3, 3, 2, 2, 1, 0, 0, 0, 0, with ties in
  // arrival order, such as b, e, l for layer 4.
  EXPECT_EQ(order, "inbelfjdhmacgk");

  // Rebuilds the drawing order from the recorded binds by matching each bound texture to a
  // decoration's image; the third argument of DrawDecorations picks the pass.
  auto drawnOrder = [this](bool back) {
    graphics_.calls.clear();
    board_.DrawDecorations(false, false, back);
    std::string drawn;
    for (const RecordingGraphics::Call& call : graphics_.calls) {
      for (const well::Decoration* decoration : board_.GetDecorations()) {
        if (call.kind == RecordingGraphics::Call::kBind &&
            call.texture == graphics_.TextureOf(decoration->GetImageName()))
          drawn += decoration->GetImageName()[0];
      }
    }
    return drawn;
  };
  // The front pass takes layers 3 and up and the back pass layers 2 down to 0, each in list order.
  EXPECT_EQ(drawnOrder(false), "inbelfj");
  EXPECT_EQ(drawnOrder(true), "dhmacgk");
}

TEST_F(DecorationTest, TakingPicksTheLastDecorationUnderThePointAndHandsItOver) {
  Add("top_80x60.png", 1, 1, 3);
  Add("low_80x60.png", 1, 1, 0);  // later in the list, drawn on top
  Add("other_80x60.png", 3, 3, 1);
  // Both top and low cover (0.15, 0.15), and the one later in the list wins; it leaves the list
  // and its ownership passes to the caller, while the others keep their order.
  std::unique_ptr<well::Decoration> taken(board_.TakeDecorationAt({0.15f, 0.15f}));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetImageName(), "low_80x60.png");
  ASSERT_EQ(board_.GetDecorations().size(), 2u);
  EXPECT_EQ(board_.GetDecorations()[0]->GetImageName(), "top_80x60.png");
  EXPECT_EQ(board_.GetDecorations()[1]->GetImageName(), "other_80x60.png");
  // Cell (0, 0) holds no decoration, so nothing is taken.
  EXPECT_EQ(board_.TakeDecorationAt({0.05f, 0.05f}), nullptr);
  // Top is now the only decoration under the point, so the first delete removes it and the second
  // finds nothing.
  EXPECT_TRUE(board_.DeleteDecoration({0.15f, 0.15f}));
  EXPECT_FALSE(board_.DeleteDecoration({0.15f, 0.15f}));
  EXPECT_EQ(board_.GetDecorations().size(), 1u);
}

TEST_F(DecorationTest, ADraggedDecorationKeepsItsPlaceOnScreenAndTakesTheCellUnderIt) {
  board_.CreateCells(4, 4, 2, 2);
  well::Decoration* decoration = Add("drag_80x60.png", 0, 0, 3);
  board_.SetScroll({0.1f, 0.0f});
  // With the scroll at 0.1 in x, screen x 0.27 is board x 0.37, which is cell 3 with 0.07 left
  // over; y 0.13 gives cell 1. Reading the screen position back returns the point that was set.
  decoration->SetScreenPosition({0.27f, 0.13f});
  EXPECT_EQ(decoration->GetCell(), (well::Cell{3, 1}));
  EXPECT_NEAR(decoration->GetOffset().x, 0.07f, 1e-6f);
  EXPECT_NEAR(decoration->GetScreenPosition().x, 0.27f, 1e-6f);
  EXPECT_NEAR(decoration->GetScreenPosition().y, 0.13f, 1e-6f);
}

TEST_F(DecorationTest, DrawingUsesTheRotationAsTheSpritesOrientation) {
  well::Decoration* decoration = Add("turned_80x60.png", 1, 0, 3, 1);
  decoration->SetTint(0x80FFFFFFu);
  graphics_.drawn.clear();
  board_.DrawDecorations(false, false, false);
  ASSERT_EQ(graphics_.drawn.size(), 1u);
  // The quarter turn given at Add reaches the sprite as its orientation, and the tint as its
  // colour.
  EXPECT_EQ(decoration->GetSprite().orientation, 1u);
  EXPECT_EQ(decoration->GetSprite().colour, 0x80FFFFFFu);
  // Back decorations are left out of the front group.
  board_.DrawDecorations(false, false, true);
  // The count is unchanged because the back pass draws nothing from this layer 3 decoration.
  EXPECT_EQ(graphics_.drawn.size(), 1u);
}

TEST_F(DecorationTest, TickingReportsTheEndOfEachAnimationCycle) {
  struct Counting : well::Decoration {
    using Decoration::Decoration;
    void OnAnimationEnd() override { ++ends; }
    int ends = 0;
  };
  // Four frames of 0.1 s make a 0.4 s cycle: the first 0.3 s stays inside it, and the next 0.2 s
  // crosses its end once, so Tick returns true and OnAnimationEnd runs once.
  ASSERT_TRUE(ui::GetSpriteSet()->AddSprite("flame", "flame_128x32.png", 4, 0.1f, 0, 0, false, false, 0, 0));
  Counting decoration(&board_);
  decoration.SetImage("flame");
  EXPECT_FALSE(decoration.Tick(0.3f));
  EXPECT_TRUE(decoration.Tick(0.2f));
  EXPECT_EQ(decoration.ends, 1);
  Counting still(&board_);
  still.SetImage("still_80x60.png");
  EXPECT_TRUE(still.Tick(0.01f));  // a plain texture ends every tick
  EXPECT_EQ(still.ends, 1);
}

}  // namespace
