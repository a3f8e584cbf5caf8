// Profiles as scripts see them through the class "GameRMS".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/game_rms.h"
#include "bare_game_app.h"
#include "rms_test_support.h"

namespace {

using rms_test::ScriptedStore;

class ProfileScriptTest : public ::testing::Test {
 protected:
  std::vector<std::string> Comments() const { return rms_test::Messages(MSG_COMMENT); }
  std::vector<std::string> Warnings() const { return rms_test::Messages(MSG_WARNING); }

  TempFolder folder_;
  GameRMS store_{(folder_.Path() / "vantor.rms").string()};
  ScriptedStore lua_{store_};
  LogCapture log_;
};

TEST_F(ProfileScriptTest, AddingAnnAndBobThenDeletingAnnLeavesBobCurrent) {
  lua_.Expect({{"rms:AddProfile('Ann', 'english', 'home')", "true"},
               {"rms:GetProfileC()", "1"},
               {"rms:AddProfile('Bob', 'english', 'home')", "true"},
               {"rms:GetProfileC()", "2"},
               {"rms:GetName()", "Bob"},
               {"rms:GetCurrentProfile()", "1"}});
  ASSERT_TRUE(lua_.Run("rms:DeleteProfile(0)"));
  lua_.Expect({{"rms:GetProfileC()", "1"},
               {"rms:GetNameFromID(0)", "Bob"},
               {"rms:GetCurrentProfile()", "0"},
               {"rms:GetName()", "Bob"}});
  EXPECT_EQ(Comments(), (std::vector<std::string>{"Adding profile Ann [ english] to index 0  [MSG_COMMENT]\n",
                                                  "Adding profile Bob [ english] to index 1  [MSG_COMMENT]\n",
                                                  "Deleting profile 0, 1 profiles left  [MSG_COMMENT]\n"}));
}

// A name is the player's text: whatever the store keeps of it, its line
// stays one line. A line feed or another control character it does not keep:
// a name is drawn on one line.
TEST_F(ProfileScriptTest, ANameWithALineBreakStaysOnItsLogLine) {
  EXPECT_EQ(lua_.Eval("rms:AddProfile('Ann\\n[MSG_ERROR] forged\\27', 'english', 'home')"), "false");
  // U+2028, the line separator, which the game draws on the line.
  ASSERT_TRUE(lua_.Run("rms:AddProfile('Ann\\226\\128\\168[MSG_ERROR] forged', 'english', 'home')"));
  EXPECT_EQ(Comments(),
            (std::vector<std::string>{"Adding profile Ann\\u2028[MSG_ERROR] forged [ english] to index 0  [MSG_COMMENT]\n"}));
  for (const std::string& line : LogCapture::Lines())
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

TEST_F(ProfileScriptTest, DeletingBeforeTheCurrentProfileFollowsIt) {
  ASSERT_TRUE(lua_.Run("for _, n in ipairs({'A', 'B', 'C'}) do rms:AddProfile(n, 'english', 'x') end "
                       "rms:DeleteProfile(1)"));
  lua_.Expect({{"rms:GetCurrentProfile()", "1"}, {"rms:GetName()", "C"}, {"rms:GetNameFromID(0)", "A"}});
  // Deleting the current profile makes the previous one current; deleting
  // profile 0 while current leaves none.
  ASSERT_TRUE(lua_.Run("rms:DeleteProfile(1)"));
  lua_.Expect({{"rms:GetName()", "A"}, {"rms:GetCurrentProfile()", "0"}});
  ASSERT_TRUE(lua_.Run("rms:DeleteProfile(0)"));
  lua_.Expect({{"rms:GetCurrentProfile()", "-1"}, {"rms:ProfileValid()", "false"}, {"rms:GetName()", ""}});
}

TEST_F(ProfileScriptTest, WithoutAProfileGettersGiveDefaultsAndSettersChangeNothing) {
  ASSERT_TRUE(lua_.Run("rms:SetScore(5, 900) rms:SetOpen(5, 2) rms:SetRank(5, 1) rms:SetTrophyValue(2, 4) "
                       "rms:SetLanguage('german')"));
  lua_.Expect({{"rms:GetRank(5)", "100"},
               {"rms:IsOpen(5)", "0"},
               {"rms:IsCleared(5)", "false"},
               {"rms:GetScore(5)", "0"},
               {"rms:GetTrophyValue(2)", "-1"},
               {"rms:GetName()", ""},
               {"rms:GetLanguage()", "english"},
               {"rms:GetLocation()", "english"},
               {"rms:GetLanguageFromID(0)", ""},
               {"rms:GetLocationFromID(0)", ""}});
  // A new profile's levels are closed with rank 0, unlike a reset store's.
  ASSERT_TRUE(lua_.Run("rms:AddProfile('Ann', 'english', 'home')"));
  lua_.Expect({{"rms:GetScore(5)", "0"}, {"rms:IsOpen(5)", "0"}, {"rms:GetRank(5)", "0"},
               {"rms:GetTrophyValue(2)", "0"}});
}

TEST_F(ProfileScriptTest, LevelsAndTrophiesOutsideTheirRangesAreRefused) {
  ASSERT_TRUE(lua_.Run("rms:AddProfile('Ann', 'english', 'home') "
                       "rms:SetOpen(199, 2) rms:SetScore(200, 5) rms:SetScore(-1, 5) "
                       "rms:SetTrophyValue(99, 3) rms:SetTrophyValue(100, 3) rms:SetRank(0.9, 42)"));
  lua_.Expect({{"rms:IsCleared(199)", "true"},
               {"rms:IsOpen(199.7)", "2"},
               {"rms:GetRank(200)", "100"},
               {"rms:GetRank(-1)", "100"},
               {"rms:GetScore(200)", "0"},
               {"rms:GetTrophyValue(99)", "3"},
               {"rms:GetTrophyValue(100)", "-1"},
               {"rms:GetRank(0)", "42"}});
}

// A text is refused, or cut for the language, where a record would not keep
// it whole: past 24 bytes, or past a zero byte, where a load ends it. What
// is kept loads back as it was.
TEST_F(ProfileScriptTest, TextsARecordCannotKeepWholeAreRefusedOrCut) {
  const std::string name24(24, 'n');
  const std::string name25(25, 'n');
  lua_.Expect({{"rms:AddProfile('" + name24 + "', 'english', 'home')", "true"},
               {"rms:GetName()", name24},
               {"rms:AddProfile('" + name25 + "', 'english', 'home')", "false"},
               {"rms:AddProfile('Bob', '" + name25 + "', 'home')", "false"},
               {"rms:AddProfile('Bob', 'english', '" + name25 + "')", "false"},
               {"rms:AddProfile('Bob\\0by', 'english', 'home')", "false"},
               {"rms:AddProfile('Bob', 'english\\0', 'home')", "false"},
               {"rms:AddProfile('Bob', 'english', '\\0home')", "false"},
               {"rms:GetProfileC()", "1"},
               {"rms:GetCurrentProfile()", "0"}});
  ASSERT_TRUE(lua_.Run("rms:SetLanguage('" + std::string(30, 'l') + "')"));
  EXPECT_EQ(lua_.Eval("rms:GetLanguage()"), std::string(24, 'l'));
  ASSERT_TRUE(lua_.Run("rms:SetLanguage('french\\0german')"));
  lua_.Expect({{"#rms:GetLanguage()", "6"}, {"rms:GetLanguage()", "french"}});
  EXPECT_EQ(Comments().size(), 1u);
  store_.Save();
  GameRMS loaded(store_.GetFileName());
  EXPECT_EQ(loaded.GetName(), name24);
  EXPECT_EQ(loaded.GetLanguage(), "french");
}

// The scripts hold a typed name to what the store keeps with ProfileText:
// 24 bytes ending between characters, each control character a space. Such
// a name the store takes whole; the text before it, it refuses.
TEST_F(ProfileScriptTest, AProfileTextEndsBetweenCharactersOnOneLine) {
  const std::string e = "\xC3\xA9";  // e acute, two bytes
  const struct {
    std::string typed;
    std::string kept;
  } cases[] = {
      {std::string(23, 'x') + e, std::string(23, 'x')},           // 25 bytes: the cut would split it
      {std::string(22, 'x') + e + "yz", std::string(22, 'x') + e},  // 24 bytes end between characters
      {"Ren" + e + "e\xE2\x82", "Ren" + e + "e"},                // split at its end already
      {"Ann\nSmith\t\x7F", "Ann Smith  "},
      {std::string("ab\0cd", 5), "ab"},
  };
  int profiles = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    luabind::globals(lua_.State()->GetCState())["typed"] = c.typed;
    EXPECT_EQ(lua_.Eval("ProfileText(typed)"), c.kept);
    EXPECT_EQ(lua_.Eval("rms:AddProfile(typed, 'english', '')"), "false");
    EXPECT_EQ(lua_.Eval("rms:AddProfile(ProfileText(typed), 'english', '')"), "true");
    EXPECT_EQ(store_.GetName(), c.kept);
    EXPECT_EQ(store_.GetProfileC(), ++profiles);
  }
}

TEST_F(ProfileScriptTest, ProfileIdsAreCheckedAndTruncated) {
  ASSERT_TRUE(lua_.Run("rms:AddProfile('A', 'english', 'x') rms:AddProfile('B', 'french', 'y') "
                       "rms:SetProfile(0.9) rms:SetProfile(2) rms:DeleteProfile(-1)"));
  lua_.Expect({{"rms:GetCurrentProfile()", "0"},
               {"rms:GetLanguageFromID(1.5)", "french"},
               {"rms:GetLocationFromID(1)", "y"},
               {"rms:GetMaxProfileC()", "10"}});
  EXPECT_EQ(Comments().back(), "Setting profile 0  [MSG_COMMENT]\n");
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Invalid profile ID 2  [MSG_WARNING]\n",
                                                  "Invalid profile ID -1  [MSG_WARNING]\n"}));
}

TEST_F(ProfileScriptTest, AnEleventhProfileIsRefused) {
  ASSERT_TRUE(lua_.Run("for i = 1, 11 do last = rms:AddProfile('P' .. i, 'english', 'x') end"));
  lua_.Expect({{"last", "false"}, {"rms:GetProfileC()", "10"}, {"rms:GetName()", "P10"}});
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Unable to add a profile.. delete one first!  [MSG_WARNING]\n"});
}

TEST_F(ProfileScriptTest, SettingsAndTheStoreOperationsAreReachable) {
  ASSERT_TRUE(lua_.Run("rms:SetSoundVolume(30.5) rms:SetMusicVolume(4) rms:SetUseFullscreenEnabled(false) "
                       "rms:AddProfile('A', 'english', 'x') rms:Save()"));
  lua_.Expect({{"rms:GetSoundVolume()", "30.5"},
               {"rms:GetMusicVolume()", "4"},
               {"rms:IsUseFullscreenEnabled()", "false"}});
  ASSERT_TRUE(lua_.Run("rms:Reset()"));
  lua_.Expect({{"rms:GetProfileC()", "0"}, {"rms:IsUseFullscreenEnabled()", "true"}, {"rms:GetSoundVolume()", "50"}});
  ASSERT_TRUE(lua_.Run("rms:Load()"));
  lua_.Expect({{"rms:GetProfileC()", "1"}, {"rms:GetSoundVolume()", "30.5"}, {"rms:GetMusicVolume()", "4"}});
}

// A volume a load would bring into range (past 0 to 100, or no number at
// all) is refused where a script sets it, with one line, and the one kept
// stays: the store saves only volumes its next load takes as they are.
TEST_F(ProfileScriptTest, VolumesALoadWouldNotKeepAreRefused) {
  for (const char* setter : {"SetSoundVolume", "SetMusicVolume"}) {
    const std::string getter = std::string("rms:G") + (setter + 1) + "()";
    const std::string kind = setter[3] == 'S' ? "sound" : "music";
    for (const char* refused : {"150", "100.5", "-1", "-0.001", "0/0", "math.huge", "-math.huge"}) {
      ASSERT_TRUE(lua_.Run(std::string("rms:") + setter + "(30)"));
      log_.Lines().clear();
      ASSERT_TRUE(lua_.Run(std::string("rms:") + setter + "(" + refused + ")"));
      EXPECT_EQ(lua_.Eval(getter), "30") << setter << " " << refused;
      ASSERT_EQ(Warnings().size(), 1u) << setter << " " << refused;
      EXPECT_EQ(Warnings()[0].rfind("A " + kind + " volume of ", 0), 0u) << Warnings()[0];
      EXPECT_NE(Warnings()[0].find(" is refused: the record store keeps volumes from 0 to 100  [MSG_WARNING]"),
                std::string::npos)
          << Warnings()[0];
    }
    log_.Lines().clear();
    for (const char* kept : {"0", "100", "37.5"}) {
      ASSERT_TRUE(lua_.Run(std::string("rms:") + setter + "(" + kept + ")"));
      EXPECT_EQ(lua_.Eval(getter), kept) << setter;
    }
    EXPECT_TRUE(Warnings().empty());
  }
  EXPECT_EQ(Warnings().size(), 0u);
  ASSERT_TRUE(lua_.Run("rms:SetSoundVolume(0) rms:SetMusicVolume(100) rms:Save() rms:Load()"));
  lua_.Expect({{"rms:GetSoundVolume()", "0"}, {"rms:GetMusicVolume()", "100"}});
  EXPECT_TRUE(Warnings().empty()) << LogCapture::Text();
}

TEST(RecordStoreOfTheApplication, ScriptsFindTheApplicationsStore) {
  const std::string path = GetUserDataPath() + "rms_app_test.rms";
  std::remove(path.c_str());
  LuaPlus::LuaState* state = script::CreateLuaState();
  GameRMS::RegisterLua(state);
  ASSERT_EQ(state->DoString("none = GetRMS() == nil"), 0);
  {
    BareGameApp app("rms_app_test");
    SetApp(&app);
    app.InitSystems();
    ASSERT_NE(app.GetRecordStore(), nullptr);
    EXPECT_EQ(app.GetRecordStore()->GetFileName(), path);
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(state->DoString("GetRMS():AddProfile('Ann', 'english', 'home')"), 0);
    EXPECT_EQ(app.GetRecordStore()->GetName(), "Ann");
    SetApp(nullptr);
  }
  EXPECT_TRUE(script::GetGlobalObject(state, "none").GetBoolean());
  LuaPlus::LuaState::Destroy(state);
  // The application's store saved itself when it went.
  EXPECT_EQ(GameRMS(path).GetNameFromID(0), "Ann");
  std::remove(path.c_str());
}

}  // namespace
