// The 2D particle system: colour tables, births, generation, death actions,
// drawing batches, the ".p2d" files and the script classes.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "core/math/random.h"
#include "render/lua_table.h"
#include "render/particles/part2d.h"
#include "render/sprite_test_support.h"
#include "full_disk.h"
#include "read_file.h"

namespace {

using part2d::Part2D;
using part2d::PartGroup;

// graphics_ from the sprite test support records binds and draws as calls instead of drawing.
class Part2DTest : public sprite_testing::SpriteTest {
 protected:
  void SetUp() override {
    // Both random sources get fixed seeds, so births and death odds repeat from run to run.
    num::GetRandom().Seed(99);
    std::srand(7);
  }
  // A group of the system with an image, so that it ticks and draws.
  PartGroup* Group(int maxC = 100) {
    // The system owns the group; the test keeps a raw pointer.
    PartGroup* group = system_.CreateGroup();
    group->SetMaxC(maxC);
    group->SetImage("dot_16x16.png");
    return group;
  }

  Part2D system_;
  testsupport::ScratchDir scratch_;
};

// The expectations spread the keys evenly over 256 entries, with key k of n at 256·k/n. Entries
// between keys are interpolated in a straight line, and the last key holds to the end. With no
// keys the table is white; with one it is that colour throughout.
TEST_F(Part2DTest, ColourTableRunsFromKeyToKey) {
  PartGroup* group = Group();
  EXPECT_EQ(0xFFFFFFFFu, group->GetColour(0));
  EXPECT_EQ(0xFFFFFFFFu, group->GetColour(255));
  group->AddColor(1, 0, 0, 1);
  EXPECT_EQ(0xFFFF0000u, group->GetColour(0));
  EXPECT_EQ(0xFFFF0000u, group->GetColour(255));
  // The second key is blue with alpha 0. At 127 the mix is 127/128 of the way from red to blue, so
  // red and alpha are 1/128 and blue is 127/128; from 128 on the entry is blue.
  group->AddColor(0, 0, 1, 0);
  EXPECT_EQ(PackARGB(1.0f / 128, 0, 127.0f / 128, 1.0f / 128), group->GetColour(127));
  EXPECT_EQ(0x000000FFu, group->GetColour(128));
  EXPECT_EQ(0x000000FFu, group->GetColour(255));
  // Three keys put blue at 256/3 = 85 and green at 170.
  group->AddColor(0, 1, 0, 1);
  EXPECT_EQ(0x000000FFu, group->GetColour(85));
  EXPECT_EQ(0xFF00FF00u, group->GetColour(170));
  EXPECT_EQ(0xFF00FF00u, group->GetColour(255));
  group->ClearColors();
  EXPECT_EQ(0xFFFFFFFFu, group->GetColour(128));
}

TEST_F(Part2DTest, BirthRangesSpeedFloorAndSquareParticles) {
  PartGroup* group = Group();
  // A birth speed below 0.05 is raised to it; equal size bounds fix the size.
  group->minSpeedMag = 0.05f;
  group->sizeFromMin = {0.1f, 0.5f};
  group->sizeFromMax = {0.1f, 0.5f};
  part2d::Particle* p = group->AddParticle({0.5f, 0.5f});
  ASSERT_NE(nullptr, p);
  EXPECT_FLOAT_EQ(0.05f, p->speed);
  // The seeded direction is the unit vector (0.6, 0.8).
  EXPECT_NEAR(0.6f, p->direction.x, 1e-6f);
  EXPECT_NEAR(0.8f, p->direction.y, 1e-6f);
  EXPECT_FLOAT_EQ(0.1f, p->sizeFrom.y) << "LockRect copies the width";
  // An eighth of a second moves x by speed × direction.x × dt = 0.05 × 0.6 / 8 = 0.00375.
  group->Tick(1.0f / 8);
  EXPECT_NEAR(0.5f + 0.05f * 0.6f / 8, p->position.x, 1e-6f);

  // A zero direction gives speed 0 and the direction (√0.5, √0.5) instead of a zero vector.
  part2d::Particle* aimed = group->AddParticleDir({0, 0}, {0, 0});
  ASSERT_NE(nullptr, aimed);
  EXPECT_EQ(0.0f, aimed->speed);
  EXPECT_NEAR(std::sqrt(0.5f), aimed->direction.x, 1e-6f);
}

TEST_F(Part2DTest, GenerationCountsWholePeriods) {
  struct Case {
    float rate, dt;
    int made;
  } cases[] = {{0.02f, 0.05f, 2}, {0.25f, 1.0f, 3}, {0.0f, 1.0f, 0}, {-1.0f, 5.0f, 0}};
  for (const Case& c : cases) {
    PartGroup fresh(&system_);
    fresh.SetGenRate(c.rate);
    int made = 0;
    // The first call adds dt and reports whether a particle is due; zero-dt calls then drain the
    // rest until it returns false.
    for (bool more = fresh.TickGeneration(c.dt); more; more = fresh.TickGeneration(0.0f)) ++made;
    EXPECT_EQ(c.made, made) << c.rate << " over " << c.dt;
  }
}

TEST_F(Part2DTest, DeathActionsFollowTheirOdds) {
  struct Case {
    const char* die;
    int low, high;  // rebirths of 400 deaths
  } cases[] = {{"{ Group = 1, Probability = 0.5 }", 150, 250},
               {"{ Group = 1, Probability = 1.0 }", 400, 400},
               {"{ Group = 1, Probability = 3 }", 400, 400},
               {"{ Group = 1, Probability = 0 }", 0, 0},
               {"{ Type = 'PART_DIRECTION', Group = 1 }", 400, 400},
               {"{ Group = 7 }", 0, 0}};
  // In each case group 0's 400 particles live 0.1 s, so one 0.2 s tick kills them all, and the
  // death action decides how many are reborn in group 1. Probability 3 acts as 1, PART_DIRECTION
  // moves all 400, and the missing group 7 gets none.
  for (const Case& c : cases) {
    Part2D system;
    LuaTables lua;
    std::string path = scratch_.Write("die.p2d", std::string("Part2D = { { Image = 'dot_16x16.png', MaxC = 400, "
                                                             "Lifespan = {0.1, 0.1}, PartDie = ") +
                                                     c.die + " }, { Image = 'dot_16x16.png', MaxC = 400 } }");
    ASSERT_TRUE(system.Load(path));
    for (int i = 0; i < 400; ++i) system.GetGroup(0)->AddParticle({0.5f, 0.5f});
    system.GetGroup(0)->Tick(0.2f);
    // Group 1 starts empty, so its live count is the number reborn.
    const int reborn = system.GetGroup(1)->GetLiveCount();
    EXPECT_GE(reborn, c.low) << c.die;
    EXPECT_LE(reborn, c.high) << c.die;
  }
}

// 120 particles go out in batches of 50. At six vertices each that is 600, 600 and 240 vertices,
// with the texture bound before every batch.
TEST_F(Part2DTest, ParticlesAreDrawnFiftyToABatchEachBoundFirst) {
  PartGroup* group = Group(200);
  for (int i = 0; i < 120; ++i) group->AddParticle({0.5f, 0.5f});
  // Drops the calls recorded while the group was set up.
  graphics_.calls.clear();
  EXPECT_TRUE(system_.Draw({0, 0}, {}, {}));
  const Surface* dot = graphics_.TextureOf("dot_16x16.png");
  EXPECT_EQ((std::vector<RecordingGraphics::Call>{RecordingGraphics::Bind(dot), RecordingGraphics::Draw(600),
                                                  RecordingGraphics::Bind(dot), RecordingGraphics::Draw(600),
                                                  RecordingGraphics::Bind(dot), RecordingGraphics::Draw(240)}),
            graphics_.calls);
}

// Without an image a group neither ages its particles nor draws; a system with no groups also
// returns false from Tick.
TEST_F(Part2DTest, AGroupWithoutImageStandsStill) {
  PartGroup* group = system_.CreateGroup();
  part2d::Particle* p = group->AddParticle({0.5f, 0.5f});
  ASSERT_NE(nullptr, p);
  const float remaining = p->life.remaining;
  EXPECT_FALSE(group->Tick(0.1f));
  EXPECT_FALSE(group->Draw({0, 0}, {}, {}));
  EXPECT_EQ(remaining, p->life.remaining);
  EXPECT_FALSE(Part2D().Tick(0.1f)) << "no groups";
}

TEST_F(Part2DTest, AttractorsPushToTheirDistanceAndLeaveNoNaN) {
  PartGroup* group = Group();
  part2d::Particle* near = group->AddParticle({0.5f, 0.4f});
  part2d::Particle* on = group->AddParticle({0.5f, 0.5f});
  group->attractorCount = 1;
  // One attractor sits at the centre with distance 0.2. The particle at y 0.4 is 0.1 away and is
  // pushed out to 0.2 away, y 0.3. The particle on the centre has no direction away from it, so it
  // moves 0.2 against its own heading, and its position stays finite.
  group->attractors[0] = {{0.5f, 0.5f}, 0.2f, 0.04f};
  const math::Vec2 heading = on->direction;
  group->ApplyAttractors(group->GetParticles(), group->GetMaxC());
  EXPECT_NEAR(0.3f, near->position.y, 1e-6f);
  EXPECT_NEAR(0.5f - heading.x * 0.2f, on->position.x, 1e-6f);
  EXPECT_TRUE(std::isfinite(on->position.y));
}

TEST_F(Part2DTest, TriggersFeedGroupZero) {
  for (int i = 0; i < 3; ++i) Group();
  // All five go into group 0 alone; Trigger is expected to add one to group 2, and a system
  // without groups returns null from TriggerParticle.
  system_.TriggerParticleSet(5, {0.5f, 0.5f});
  EXPECT_EQ(5, system_.GetGroup(0)->GetLiveCount());
  EXPECT_EQ(0, system_.GetGroup(1)->GetLiveCount());
  system_.Trigger({0.5f, 0.5f});
  EXPECT_EQ(1, system_.GetGroup(2)->GetLiveCount());
  EXPECT_EQ(nullptr, Part2D().TriggerParticle({0, 0}));
}

TEST_F(Part2DTest, PoolGuardsAndTheBigSystemWarning) {
  LogCapture log;
  // Three groups pass without errors, and the fourth logs the big-system warning.
  for (int i = 0; i < 3; ++i) system_.CreateGroup();
  EXPECT_TRUE(log.At(MSG_ERROR).empty());
  system_.CreateGroup();
  EXPECT_TRUE(log.Has("You're creating a VERY VERY big particle system."));
  PartGroup* group = system_.GetGroup(0);
  for (int bad : {-1, PartGroup::kMaxPool + 1}) {
    // A pool outside 0 to kMaxPool becomes 0, after which AddParticle returns null; three error
    // lines are expected in all.
    group->SetMaxC(bad);
    EXPECT_EQ(0, group->GetMaxC());
    EXPECT_EQ(nullptr, group->AddParticle({0, 0}));
  }
  EXPECT_EQ(3u, log.At(MSG_ERROR).size());
}

TEST_F(Part2DTest, FileEntriesDefaultsAndRepeatedLoads) {
  // The bare 5 is skipped and {} gets the defaults: a pool of 100, no LockRect, maxSpeed.x of 0.1
  // and a period of 1/60 s.
  std::string path = scratch_.Write("mixed.p2d", "Part2D = { 5, {}, { MaxC = 10, Additive = 1, LockRect = true } }");
  ASSERT_TRUE(system_.Load(path));
  ASSERT_EQ(2, system_.GroupC());
  PartGroup* plain = system_.GetGroup(0);
  EXPECT_EQ(100, plain->GetMaxC());
  EXPECT_FALSE(plain->lockRect);
  EXPECT_FLOAT_EQ(0.1f, plain->maxSpeed.x);
  EXPECT_NEAR(1.0f / 60, plain->genRate, 1e-7f);
  EXPECT_EQ(10, system_.GetGroup(1)->GetMaxC());
  EXPECT_TRUE(system_.GetGroup(1)->additive);
  EXPECT_TRUE(system_.GetGroup(1)->lockRect);
  // Loading again appends the file's groups, 2 + 2 = 4.
  ASSERT_TRUE(system_.Load(path));
  EXPECT_EQ(4, system_.GroupC());

  LogCapture log;
  // A missing file fails, logs its path, and changes neither the groups nor the remembered file
  // name.
  EXPECT_FALSE(system_.Load(scratch_.Path("none.p2d")));
  EXPECT_TRUE(log.Has("\t Error loading Particle system object " + scratch_.Path("none.p2d")));
  EXPECT_EQ(4, system_.GroupC());
  EXPECT_EQ(path, system_.GetFileName());
  // A file with no Part2D table still loads.
  EXPECT_TRUE(Part2D().Load(scratch_.Write("other.p2d", "Other = 1")));
}

TEST_F(Part2DTest, SavedFilesReadBackInStockLuaAndKeepEveryPercent) {
  PartGroup* group = Group(33);
  group->additive = true;
  group->fuzzyBirth = {0.25f, 0.5f};
  group->AddColor(1, 0.5f, 0, 1);
  group->AddColor(0, 0, 1, 0);
  Group(7);
  std::string path = scratch_.Path("saved.p2d");
  ASSERT_TRUE(system_.Save(path));
  EXPECT_EQ(path, system_.GetFileName());
  // Plain Lua reads the saved file, so the save must use only standard syntax. The printed fields
  // check the pool, flags, fuzzy birth, colour keys and six-decimal period, and that the second
  // group, with no colours, saves no Color table.
  EXPECT_EQ("dot_16x16.png\t33\t1\t1\t0.5\t0.5\t0\t0.016667\tnil\t7\n",
            testsupport::RunStockLua(path, "local a, b = Part2D[1], Part2D[2] print(a.Image, a.MaxC, a.Additive, "
                                           "a.LockRect, a.FuzzyBirth[2], a.Color[1][2], a.Color[2][4], "
                                           "string.format('%.6f', a.GenRate), b.Color, b.MaxC)"));

  // Each whole percent from 0 to 100 is written as a probability, then loaded and saved three
  // times, and it must come back as the same percent each round.
  for (int percent = 0; percent <= 100; ++percent) {
    std::string file = scratch_.Write("odds.p2d", "Part2D = { { PartDie = { Probability = " +
                                                      std::to_string(percent / 100.0) + " } } }");
    for (int round = 0; round < 3; ++round) {
      Part2D system;
      ASSERT_TRUE(system.Load(file));
      ASSERT_NE(nullptr, system.GetGroup(0)->GetPartDie());
      EXPECT_EQ(percent, system.GetGroup(0)->GetPartDie()->GetPercent()) << "round " << round;
      ASSERT_TRUE(system.Save(file));
    }
  }
  Part2D odd;
  // 0.255 keeps only the whole percent 25, which is saved back as 0.25 with the type part_rebirth
  // although the file gave none.
  ASSERT_TRUE(odd.Load(scratch_.Write("odd.p2d", "Part2D = { { PartDie = { Probability = 0.255 } } }")));
  EXPECT_EQ(25, odd.GetGroup(0)->GetPartDie()->GetPercent());
  ASSERT_TRUE(odd.Save(path));
  EXPECT_EQ("0.250000\tpart_rebirth\n",
            testsupport::RunStockLua(path, "local d = Part2D[1].PartDie print(string.format('%.6f', d.Probability), "
                                           "d.Type)"));
  // A folder that does not exist makes Save return false.
  EXPECT_FALSE(odd.Save(scratch_.Path("no/such/folder/x.p2d")));
}

// A colour key a script gave an infinity or NaN is saved as Lua reads it
// back, not as a name Lua reads as nil, which would leave the key white.
TEST_F(Part2DTest, ColourKeysBeyondTheFiniteLoadBackAsSaved) {
  const float inf = std::numeric_limits<float>::infinity();
  // The colour channels get infinity, negative infinity and NaN, with a finite alpha of 0.25.
  Group()->AddColor(inf, -inf, std::nanf(""), 0.25f);
  const std::string path = scratch_.Path("odd.p2d");
  ASSERT_TRUE(system_.Save(path));
  EXPECT_EQ("true\ttrue\ttrue\t0.25\n",
            testsupport::RunStockLua(path, "local c = Part2D[1].Color[1] print(c[1] == math.huge, "
                                           "c[2] == -math.huge, c[3] ~= c[3], c[4])"));
  // Loading and saving the saved file must give the same bytes, so the odd values survive the
  // round trip.
  const std::string saved = ReadFile(path);
  Part2D loaded;
  ASSERT_TRUE(loaded.Load(path));
  ASSERT_TRUE(loaded.Save(path));
  EXPECT_EQ(ReadFile(path), saved);
}

// What a save writes its load takes back: a group's picture that a load
// refuses as outside the game's data keeps the system from being saved, with
// one line, false and the file saved before left as it was.
TEST_F(Part2DTest, ASystemWithAPictureALoadLeavesOutIsNotSaved) {
  const std::string path = scratch_.Path("kept.p2d");
  // Three pictures outside the data: an absolute path, one that climbs out with "..", and one with
  // a drive prefix.
  for (const std::string picture : {"/tmp/outside.png", "../outside.png", "c:outside.png"}) {
    Part2D system;
    system.CreateGroup()->SetImage("dot_16x16.png");
    // The first save, with only the in-data picture, must succeed; it gives the bytes the refused
    // save is compared against.
    ASSERT_TRUE(system.Save(path)) << picture;
    const std::string saved = ReadFile(path);
    system.CreateGroup()->SetImage(picture);
    {
      LogCapture log;
      EXPECT_FALSE(system.Save(path)) << picture;
      // Only the one error line may be logged.
      EXPECT_EQ(LogCapture::Lines().size(), 1u) << LogCapture::Text();
      EXPECT_TRUE(log.Has("Particle file " + path + " not saved: a group's picture " + picture +
                          " names no file inside the game's data, which a load leaves out; the file is left as it "
                          "was  [MSG_ERROR]"))
          << LogCapture::Text();
    }
    EXPECT_EQ(ReadFile(path), saved) << picture;
  }
}

// A system saved onto a full disk answers false and leaves the old file
// byte for byte with nothing beside it, also when the write that falls short
// is one in the middle of the file.
TEST_F(Part2DTest, ASaveTheDiskCannotTakeLeavesTheOldFileAsItWas) {
  PartGroup* group = Group(5);
  // 5000 colour keys make the file longer than kFileOfManyWrites, so half its size falls on a
  // write in the middle instead of the first.
  for (int key = 0; key < 5000; ++key) group->AddColor(1, 0.5f, 0, 1);
  const std::string path = scratch_.Path("big.p2d");
  ASSERT_TRUE(system_.Save(path));
  const std::string old = ReadFile(path);
  ASSERT_GT(old.size(), kFileOfManyWrites);
  // A pool of 6 instead of 5 makes the new contents differ from the old file.
  group->SetMaxC(6);
  for (const DiskFault fault : kDiskFaults) {
    bool saved = true;
    {
      // Each kind of fault strikes once half the old file's size is reached, and only inside this
      // block.
      const FullDisk disk(fault, old.size() / 2);
      saved = system_.Save(path);
    }
    EXPECT_FALSE(saved) << NameOf(fault);
    EXPECT_EQ(ReadFile(path), old) << NameOf(fault);
    // Only big.p2d remains, with no temporary file left beside it.
    EXPECT_EQ(FilesIn(scratch_.Path("")), std::vector<std::string>{"big.p2d"}) << NameOf(fault);
  }
  // With the disk back, the save succeeds and writes the new pool.
  ASSERT_TRUE(system_.Save(path));
  EXPECT_NE(ReadFile(path), old);
}

TEST_F(Part2DTest, ScriptsReachGroupsThroughTheSystem) {
  LuaTables lua;
  lua_State* L = lua.State()->GetCState();
  // Part2D's script methods take Vec2, so a Vec2 class with a float constructor and x and y fields
  // is bound first.
  luabind::module(L)[luabind::class_<math::Vec2>("Vec2")
                         .def(luabind::constructor<float, float>())
                         .def_readwrite("x", &math::Vec2::x)
                         .def_readwrite("y", &math::Vec2::y)];
  Part2D::RegisterLua(lua.State());
  Group();
  luabind::globals(L)["sys"] = &system_;
  ASSERT_EQ(0, lua.State()->DoString(
                   "local g = sys:GetGroup(0)\n"
                   "g:SetSize(Vec2(0.1, 0.2), Vec2(0.3, 0.4), Vec2(0.5, 0.6), Vec2(0.7, 0.8))\n"
                   "g:SetInitialSpeed(Vec2(1, 2), Vec2(3, 4), 0.5)\n"
                   "g:SetLifespan(Vec2(2, 3)) g:SetAdditive(true) g:SetLockRect(false) g:SetActive(false)\n"
                   "g:SetStretchSpeed(0.25) g:SetGenRate(0.5) g:SetMaxC(12) g:AddColor(1, 0, 0, 1)\n"
                   "sys:TriggerParticleSet(3, Vec2(0.5, 0.5))\n"
                   "result = string.format('%g %g %g %g %s %s %s %g %g %d %s %d %s', g:GetSizeToMax().y, "
                   "g:GetMaxSpeed().x, g:GetMinSpeedMag(), g:GetLifespan().y, tostring(g:GetAdditive()), "
                   "tostring(g:GetLockRect()), tostring(g:IsActive()), g:GetStretchSpeed(), g:GetGenRate(), "
                   "g:GetMaxC(), g:GetImage(), sys:GroupC(), tostring(sys:GetGroup(5)))\n"
                   "local made = sys:CreateGroup() made:SetImage('spark_8x8.png')\n"));
  // SetSize's fourth Vec2 gives GetSizeToMax().y 0.8, and SetInitialSpeed's second Vec2 gives
  // maxSpeed.x 3, with its 0.5 as the speed floor. The group count is 1 before the script's
  // CreateGroup, and GetGroup(5) is nil.
  EXPECT_EQ("0.8 3 0.5 3 true false false 0.25 0.5 12 dot_16x16.png 1 nil",
            script::ReadString(lua.State()->GetGlobals(), "result", ""));
  // The three triggered particles are live in group 0 even though the script called
  // SetActive(false).
  EXPECT_EQ(3, system_.GetGroup(0)->GetLiveCount());
  EXPECT_EQ(0xFFFF0000u, system_.GetGroup(0)->GetColour(0));
  ASSERT_EQ(2, system_.GroupC());
  EXPECT_EQ("spark_8x8.png", system_.GetGroup(1)->GetImage());
}

// An image named outside the game's data is refused, in one line.
TEST_F(Part2DTest, ImagesOutsideTheDataAreRefused) {
  const std::string path = scratch_.Write("outside.p2d", "Part2D = { { Image = '/tmp/dot.png' } }");
  LogCapture log;
  // The load still succeeds; only the image is refused, with one log line.
  ASSERT_TRUE(system_.Load(path));
  EXPECT_TRUE(log.Has("Refused the file name /tmp/dot.png")) << log.Text();
}


// A system that read its file in part (an entry that is no group, or keyed
// past the list, a picture outside the game's data, a pool past the most a
// group takes, a death action of no known type or a chance of it outside 0
// to 1, a key it does not read or reads as another type) or not at all (a file that
// does not run) is never saved over that file, whose bytes stay; it saves
// under another name. A file read whole, or missing, takes the save.
TEST_F(Part2DTest, ASystemReadInPartOrNotAtAllIsNeverSavedOverItsFile) {
  const struct {
    const char* name;
    const char* text;  // null: no file
    const char* leftOut;  // null: read whole
  } cases[] = {
      {"whole", "Part2D = { { MaxC = 10 } }", nullptr},
      {"missing", nullptr, nullptr},
      {"broken", "Part2D = { {", "all of it, as it does not load"},
      {"no group", "Part2D = { 5, { MaxC = 10 } }", "1 entries of Part2D that are no group"},
      {"past the list", "Part2D = { { MaxC = 10 }, [3] = { MaxC = 20 } }", "1 entries of Part2D that are no group"},
      {"picture", "Part2D = { { Image = '/tmp/dot.png' } }", "the file name /tmp/dot.png, outside the game's data"},
      {"pool", "Part2D = { { MaxC = 2000000 } }", "a group's pool of 2000000 particles"},
      {"death", "Part2D = { { PartDie = { Type = 'part_explode' } } }", "a death action of no known type"},
      {"sure death", "Part2D = { { PartDie = { Type = 'part_rebirth', Probability = 1 } } }", nullptr},
      {"probability", "Part2D = { { PartDie = { Type = 'part_rebirth', Probability = 1.5 } } }",
       "the Probability 1.5, outside 0 to 1"},
      {"unread key", "Part2D = { { MaxC = 10, Gravity = 3 } }",
       "the key Part2D[1].Gravity, which the particle system does not read"},
      {"wrong type", "Part2D = { { MaxC = 'ten' } }", "the key Part2D[1].MaxC, which the particle system does not read"},
      {"no colour", "Part2D = { { Color = { 0.5 } } }",
       "the key Part2D[1].Color[1], which the particle system does not read"},
      {"own table", "Part2D = { { MaxC = 10 } }\nNotes = { }", "the key Notes, which the particle system does not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases with no text use a path with no file behind it.
    const std::string path = c.text ? scratch_.Write(std::string(c.name) + ".p2d", c.text)
                                    : scratch_.Path(std::string(c.name) + ".p2d");
    Part2D system;
    // The load result is ignored, since the broken and missing cases fail to load; the save is
    // what is checked.
    system.Load(path);
    // A group is added after the load, so every save holds more than was read; its pool of 42
    // marks it in the reloaded file.
    system.CreateGroup()->SetMaxC(42);
    LogCapture log;
    // A save over the same path succeeds only for a file that was read whole or was missing.
    EXPECT_EQ(system.Save(path), c.leftOut == nullptr) << log.Text();
    if (c.leftOut) {
      // A refused save leaves the original text byte for byte.
      EXPECT_EQ(ReadFile(path), c.text);
      EXPECT_TRUE(log.Has("Not saved over " + path + ": what is saved was read from that file in part (left out: " +
                          c.leftOut + ")"))
          << log.Text();
    }
    const std::string elsewhere = scratch_.Path(std::string(c.name) + " elsewhere.p2d");
    // A save under another name always succeeds, and the added group comes back last with its pool
    // of 42.
    ASSERT_TRUE(system.Save(elsewhere));
    Part2D reloaded;
    ASSERT_TRUE(reloaded.Load(elsewhere));
    ASSERT_GT(reloaded.GroupC(), 0);
    EXPECT_EQ(reloaded.GetGroup(static_cast<unsigned>(reloaded.GroupC() - 1))->GetMaxC(), 42);
  }
}

}  // namespace

namespace {

// Every particle file that comes with the game is read whole, and so is
// what a save of it writes: a copy of each is saved over, twice.
TEST_F(Part2DTest, EveryShippedParticleFileAndItsSaveAreReadWhole) {
  int files = 0;
  // Walks every .p2d file under the source tree's data folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTOR_SOURCE_DIR "/data")) {
    if (entry.path().extension() != ".p2d") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    // Works on a scratch copy so the shipped file is never overwritten; the second round loads
    // what the first round saved.
    const std::string copy = scratch_.Write(entry.path().filename().string(), ReadFile(entry.path().string()));
    for (int round = 0; round < 2; ++round) {
      LogCapture log;
      Part2D system;
      ASSERT_TRUE(system.Load(copy));
      EXPECT_TRUE(system.Save(copy)) << log.Text();
    }
  }
  // More than ten files must be found, so an empty or moved data folder fails the test.
  EXPECT_GT(files, 10);
}

}  // namespace
