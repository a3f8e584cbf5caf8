// The token, rock, random placeholder and invisible blocker on a game board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "audio/audio_test_support.h"
#include "block_board_fixture.h"
#include "board/effects/qor_well_sfx.h"
#include "board/explorer/qor_explorer.h"
#include "render/particles/part2d.h"
#include "render/particles/part_group.h"
#include "well/effects/explosion_sfx_set.h"
#include "well/effects/part2d_sfx_set.h"

namespace {

using block_testing::BlockBoardTest;
using block_testing::kPastCycle;

using QORTokenTest = BlockBoardTest;

// The image name is "token_", then "stand" or "selected", then the colour in lower case. "RED"
// gives "red", and a colour the block does not know falls back to red.
TEST_F(QORTokenTest, ShowsTheImageOfItsStateAndColour) {
  const struct {
    const char* colour;
    bool selected;
    const char* image;
  } cases[] = {{"red", false, "token_stand_red"},           {"RED", true, "token_selected_red"},
               {"blue", false, "token_stand_blue"},         {"generic12", true, "token_selected_generic12"},
               {"turqoise", false, "token_stand_turqoise"}, {"no such colour", false, "token_stand_red"}};
  // x++ puts each token in its own cell along row 0, so no case lands on an earlier token.
  int32_t x = 0;
  for (const auto& c : cases) {
    QORBlock* token = Put("qor_block", c.colour, x++, 0);
    ASSERT_NE(token, nullptr) << c.colour;
    if (c.selected) token->SetSelected();
    EXPECT_EQ(ImageOf(token), c.image) << c.colour;
    EXPECT_NE(token->GetSprite().GetEntry(), nullptr) << c.colour;
  }
}

// State and image change only when a tick crosses the end of a cycle. A tick of 0.1 changes
// nothing, while kPastCycle reaches the end, and then the token under the pointer is selected and
// the other stands.
TEST_F(QORTokenTest, TheHighlightFollowsThePointerAtTheEndOfEachCycle) {
  QORBlock* left = Put("qor_block", "red", 1, 7);
  QORBlock* right = Put("qor_block", "blue", 2, 7);
  board_->SetMousePosition(CellCentre(1, 7));
  left->Tick(0.1f);
  EXPECT_EQ(ImageOf(left), "token_stand_red") << "nothing changes before the cycle ends";
  left->Tick(kPastCycle);
  right->Tick(kPastCycle);
  EXPECT_EQ(left->GetState(), well::kStateSelected);
  EXPECT_EQ(ImageOf(left), "token_selected_red");
  EXPECT_EQ(ImageOf(right), "token_stand_blue");

  board_->SetMousePosition(CellCentre(2, 7));
  left->Tick(kPastCycle);
  right->Tick(kPastCycle);
  EXPECT_EQ(left->GetState(), well::kStateStand);
  EXPECT_EQ(ImageOf(left), "token_stand_red");
  EXPECT_EQ(ImageOf(right), "token_selected_blue");

  // A destroyed token takes neither the highlight nor the standing image.
  right->SetDestroyed();
  right->Tick(kPastCycle);
  // Neither SetStanding nor a cycle end brings a destroyed token back.
  right->SetStanding();
  EXPECT_EQ(right->GetState(), well::kStateDestroyed);
  board_->SetMousePosition(CellCentre(1, 7));
  left->SetDestroyed();
  left->Tick(kPastCycle);
  left->SetSelected();
  EXPECT_EQ(ImageOf(left), "token_stand_red");
}

// The set index follows the combo count up to 4: combo 7 still uses set 4. The end size grows by
// 0.05 per combo from 0.1, so 7 gives 0.1 + 0.35 = 0.45.
TEST_F(QORTokenTest, ItsExplosionGrowsWithTheComboCount) {
  const struct {
    int32_t combo;
    size_t set;
    float size;
  } cases[] = {{0, 0, 0.1f}, {2, 2, 0.2f}, {4, 4, 0.3f}, {7, 4, 0.45f}};
  QORWellSFX* effects = board_->GetGameEffects();
  ASSERT_NE(effects, nullptr);
  // A non-zero scroll makes a burst centre left in screen space fail the position check.
  board_->SetScroll(math::Vec2(0.1f, 0.05f));
  int32_t x = 0;
  for (const auto& c : cases) {
    QORBlock* token = Put("qor_block", "green", x, 3);
    board_->SetComboCount(c.combo);
    // The count is taken before the token is destroyed, so the new burst is the particle at that
    // index.
    const size_t before = effects->GetExplosionSet(c.set)->GetRunningCount();
    token->SetDestroyed();
    const well::ExplosionSFXSet* set = effects->GetExplosionSet(c.set);
    ASSERT_EQ(set->GetRunningCount(), before + 1) << c.combo;
    const well::ExplosionSFXSet::Particle& burst = set->GetParticles()[before];
    EXPECT_FLOAT_EQ(burst.endSize, c.size) << c.combo;
    EXPECT_FLOAT_EQ(burst.startSize, 0.00625f);
    EXPECT_FLOAT_EQ(burst.timer.period, 1.0f);
    // The centre in board space: on the screen plus the scroll.
    const math::Vec2 centre = CellCentre(x, 3) + board_->GetScroll();
    EXPECT_FLOAT_EQ(burst.position.x, centre.x) << c.combo;
    EXPECT_FLOAT_EQ(burst.position.y, centre.y) << c.combo;
    ++x;
  }
}

// Reseeding with the same seed makes the token's rand() draw the number computed just above. An
// odd draw raises the first fall cue, an even one the second. PlaySoundCues runs between seeds so
// each pass sees only its own cue.
TEST_F(QORTokenTest, ALandingRaisesOneOfTheTwoFallCuesByTheRandomNumbersParity) {
  QORBlock* token = Put("qor_block", "red", 0, 7);
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::srand(seed);
    const bool odd = std::rand() % 2 != 0;
    std::srand(seed);
    token->OnStruck();
    EXPECT_EQ(board_->IsSoundCueRaised(QORWell::kCueBlockFall1), odd) << seed;
    EXPECT_EQ(board_->IsSoundCueRaised(QORWell::kCueBlockFall2), !odd) << seed;
    board_->PlaySoundCues();
  }
}

using QORRockTest = BlockBoardTest;

// The rock's image is always "Token_Rock", with capitals. Colour and state setters, SetSelected
// included, have no effect, but SetDestroyed still takes.
TEST_F(QORRockTest, TakesNoColourStateOrHighlightButDiesWhenDestroyed) {
  QORBlock* rock = Put("QOR_ROCK", "red", 2, 7);
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(ImageOf(rock), "Token_Rock");
  EXPECT_EQ(rock->GetColor(), well::kColorNone);
  rock->SetColor(well::kColorBlue);
  rock->SetState(well::kStateSelected);
  rock->SetSelected();
  EXPECT_EQ(rock->GetColor(), well::kColorNone);
  EXPECT_EQ(rock->GetState(), well::kStateStand);
  rock->SetDestroyed();
  EXPECT_EQ(rock->GetState(), well::kStateDestroyed);
}

// While editing, FallTest leaves the rock where it is. In play it starts sliding, and its cell
// already reads as the one below, (2, 4), before the slide ends.
TEST_F(QORRockTest, FallsInPlayButNotWhileEditing) {
  QORBlock* rock = Put("qor_rock", "none", 2, 3);
  board_->editing = true;
  rock->FallTest();
  EXPECT_FALSE(rock->IsSliding());
  board_->editing = false;
  rock->FallTest();
  EXPECT_TRUE(rock->IsSliding());
  EXPECT_EQ(rock->GetCell(), (well::Cell{2, 4}));
}

// The board always has its explorer: a rock landing on gold away from him
// cracks it, one landing on his cell breaks.
TEST_F(QORRockTest, LandingOnGoldAwayFromTheExplorerCracksItAndOnHimBreaks) {
  // Both landing cells are gold, so the only difference between the two rocks is the explorer's
  // cell.
  board_->GetTile(2, 7)->type = kTileGold;
  board_->GetTile(4, 7)->type = kTileGold;
  ASSERT_NE(board_->GetExplorer(), nullptr);
  board_->GetExplorer()->PlaceAt(4, 7);
  QORBlock* away = Put("qor_rock", "none", 2, 6);
  QORBlock* onHim = Put("qor_rock", "none", 4, 6);
  for (QORBlock* rock : {away, onHim}) {
    rock->FallTest();
    while (rock->IsSliding()) rock->Tick(0.05f);
    EXPECT_EQ(rock->GetCell().y, 7);
  }
  // The rock that lands away from him stands and cracks the gold, while the one landing on his
  // cell is destroyed and leaves the gold whole.
  EXPECT_EQ(away->GetState(), well::kStateStand);
  EXPECT_EQ(board_->GetTile(2, 7)->type, kTileCracked);
  EXPECT_EQ(onHim->GetState(), well::kStateDestroyed);
  EXPECT_EQ(board_->GetTile(4, 7)->type, kTileGold);
}

// A rock that breaks raises dust and plays its sound.
class QORRockBreakTest : public testsupport::AudioTestBase, protected block_testing::BlockBoard {
 protected:
  void SetUp() override {
    AudioTestBase::SetUp();
    // A name in a folder of the test's own, relative as a sound bank's must
    // be: the process-wide sound system keeps every file it loaded.
    crumble_ = std::filesystem::current_path().filename().string() + "/crumble.wav";
    WriteSound(crumble_);
    // The test expects a breaking rock to play the sound named 'special 6', so the bank maps that
    // name to the crumble file.
    WriteText("bank.lua", "SoundBank = { { Name = 'special 6', Files = { [[" + crumble_ + "]] } } }\n");
    audio::GetAudio().Init("bank.lua");
    // The dust particle set must be loaded from the data folder, or a break would have no grains
    // to emit.
    ASSERT_TRUE(
        board_->GetGameEffects()->GetParticleSet(QORWellSFX::kDust)->Load(VANTOR_SOURCE_DIR "/data/effects/dust.p2d"));
  }

  std::string crumble_;
};

TEST_F(QORRockBreakTest, FiftyGrainsOfDustAndItsSound) {
  QORBlock* rock = Put("qor_rock", "none", 2, 7);
  // Loading the already loaded file again only returns its key, which IsSamplePlaying needs.
  const uint32_t sound = audio::GetAudio().LoadSound(crumble_, false);
  ASSERT_NE(sound, 0u);
  EXPECT_FALSE(audio::GetAudio().IsSamplePlaying(sound));
  rock->SetDestroyed();
  part2d::Part2D* dust = board_->GetGameEffects()->GetParticleSet(QORWellSFX::kDust)->GetSystem();
  ASSERT_GT(dust->GroupC(), 0);
  // A single break emits exactly 50 grains into the first group.
  EXPECT_EQ(dust->GetGroup(0)->GetLiveCount(), 50);
  EXPECT_TRUE(audio::GetAudio().IsSamplePlaying(sound));
}

using QORPlaceholderTest = BlockBoardTest;

// Both spellings check that the name is matched without case. ClearWell empties the board so each
// pass can reuse cells (1, 1) and (2, 1).
TEST_F(QORPlaceholderTest, TheRandomBlockIsAPlaceholderWhileEditingAndATokenInPlay) {
  for (const char* name : {"qor_random_block", "QOR_Random_Block"}) {
    board_->ClearWell();
    board_->editing = true;
    QORBlock* placeholder = Put(name, "blue", 1, 1);
    ASSERT_NE(placeholder, nullptr) << name;
    EXPECT_EQ(placeholder->GetType(), QORBlock::kRandom);
    EXPECT_EQ(ImageOf(placeholder), "random_block_none");
    EXPECT_EQ(placeholder->GetColor(), well::kColorNone) << "a placeholder has no colour of its own";
    EXPECT_FALSE(placeholder->IsRandom());

    board_->editing = false;
    // In play the same name makes a token with a random colour. The check only asks for a colour
    // number below 3, without assuming which one.
    QORBlock* token = Put(name, "blue", 2, 1);
    ASSERT_NE(token, nullptr) << name;
    EXPECT_EQ(token->GetType(), QORBlock::kToken);
    EXPECT_TRUE(token->IsRandom());
    EXPECT_LT(token->GetColor(), 3) << "a colour the level enables";
  }
}

// The blocker stays in kFixedState with no colour and no image, whatever is set on it, and
// FallTest never starts a slide.
TEST_F(QORPlaceholderTest, TheInvisibleBlockerNeverChangesAndShowsNothing) {
  QORBlock* blocker = Put("qor_invisible", "red", 3, 3);
  ASSERT_NE(blocker, nullptr);
  EXPECT_FALSE(blocker->GetSprite().HasImage());
  EXPECT_EQ(blocker->GetColor(), well::kColorNone);
  EXPECT_EQ(blocker->GetState(), QORBlock::kFixedState);
  blocker->SetSelected();
  blocker->SetStanding();
  blocker->SetState(well::kStateStand);
  blocker->SetColor(well::kColorBlue);
  blocker->FallTest();
  EXPECT_EQ(blocker->GetState(), QORBlock::kFixedState);
  EXPECT_EQ(blocker->GetColor(), well::kColorNone);
  EXPECT_FALSE(blocker->IsSliding());
}

}  // namespace
