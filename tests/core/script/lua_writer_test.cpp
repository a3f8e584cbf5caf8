/*
 * Tests of the Lua writer: each opens a writer with an empty FilesReadInPart, writes tables and
 * values, closes it, then compares the file's text or reads it back. The checks cover the exact
 * layout of tables and values, pieces of any length, a round trip through stock Lua and through
 * the game's own readers, a decimal point under a comma locale, and writes while closed or failing
 * to open. The last test shows that a writer destroyed without Close leaves the old file
 * untouched.
 */
#include "core/script/lua_writer.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "core/script/script_helper.h"
#include "core/script/lua_test_support.h"
#include "full_disk.h"

namespace {

using testsupport::LogCapture;
using testsupport::RunStockLua;
using testsupport::ScratchDir;

TEST(WriteLuaTest, WritesTheExactLineFormats) {
  ScratchDir dir;
  std::string path = dir.Path("panel.ui");
  {
    WriteLua writer;
    ASSERT_TRUE(writer.Open(path, script::FilesReadInPart()));
    writer.BeginTable("Panel");
    // The quote is escaped, and the %d stays as literal text, so the value is never used as a
    // format.
    writer.WriteString("Name", "a\"b%d");
    writer.WriteInt("Count", -3);
    // %f keeps six decimals, so 1e-7 is written as 0.000000.
    writer.WriteFloat("Rate", 1e-7f);
    writer.WriteVec2("Pos", {0.5f, 0.25f});
    writer.WriteVec4("Color", {1, 0, 0.5f, 1});
    // The name is written as given, so a "--" prefix turns the key into a Lua comment and the
    // table becomes an array entry.
    writer.BeginTable("-- Child entry");
    writer.PrintLine("{ %f, %d }, ", 1.5, 2);
    writer.EndTable(true);
    writer.BeginTable("");
    // Print adds neither indent nor newline, so "Raw = 1, " starts at column 0 and the closing
    // indent and "}, " follow on the same line.
    writer.Print("%s", "Raw = 1, ");
    writer.EndTable(true);
    writer.EndTable(false);
    EXPECT_TRUE(writer.Close());
    // EndTable at level 0 leaves the indent empty rather than shrinking it further.
    writer.EndTable(false);  // already at level 0
    EXPECT_EQ("", writer.GetIndent());
  }
  EXPECT_EQ("Panel = \n"
            "{ \n"
            "   Name = \"a\\\"b%d\",\n"
            "   Count = -3,\n"
            "   Rate = 0.000000,\n"
            "   Pos = { 0.500000, 0.250000 },\n"
            "   Color = { 1.000000, 0.000000, 0.500000, 1.000000 },\n"
            "   -- Child entry = \n"
            "   { \n"
            "      { 1.500000, 2 }, \n"
            "   }, \n"
            "   { \n"
            "Raw = 1,    }, \n"
            "}\n",
            ReadFile(path));
}

// Short pieces are formatted on the stack and longer ones on the heap: a
// piece of any length around that limit is written whole, as are numbers at
// any depth of tables.
TEST(WriteLuaTest, PiecesOfAnyLengthAreWrittenWhole) {
  ScratchDir dir;
  // The lengths straddle 255 and 256, the limit between stack and heap formatting; 0 checks an
  // empty piece.
  for (const size_t length : {size_t{0}, size_t{254}, size_t{255}, size_t{256}, size_t{257}, size_t{5000}}) {
    const std::string path = dir.Path("piece.lua");
    const std::string piece(length, 'x');
    {
      WriteLua writer;
      ASSERT_TRUE(writer.Open(path, script::FilesReadInPart()));
      writer.Print("%s", piece.c_str());
      writer.BeginTable("A");
      writer.BeginTable("B");
      writer.WriteInt(piece + "K", 7);
      writer.EndTable(false);
      writer.EndTable(false);
      writer.Close();
    }
    // Inside two tables the key gets six spaces of indent: three per level.
    EXPECT_EQ(piece + "A = \n{ \n   B = \n   { \n      " + piece + "K = 7,\n   }\n}\n", ReadFile(path)) << length;
  }
}

TEST(WriteLuaTest, WrittenFilesReadBackTheSameValues) {
  // The literal is split after \x01 so the hex escape takes one byte and "7" stays a digit; the
  // percent sign checks that the text is never used as a format.
  const std::string tricky = "C:\\games\\\"vantor\"\nline two\r\t\x01" "7 100%";
  ScratchDir dir;
  std::string path = dir.Path("data.lua");
  {
    WriteLua writer;
    ASSERT_TRUE(writer.Open(path, script::FilesReadInPart()));
    writer.BeginTable("Data");
    writer.WriteString("Text", tricky);
    writer.WriteString("Long", std::string(5000, 'x'));
    writer.WriteWString("Wide", u"\u00e9t\u00e9 \u20ac");
    writer.WriteInt("Int", 42);
    writer.WriteFloat("Third", 1.0f / 3.0f);
    writer.WriteFloat("Inf", -std::numeric_limits<float>::infinity());
    writer.WriteVec2("Pos", {0.5f, -2});
    writer.BeginTable("Children");
    writer.BeginTable("-- Child entry");
    writer.WriteInt("Id", 1);
    writer.EndTable(true);
    writer.EndTable(true);
    writer.EndTable(false);
    ASSERT_TRUE(writer.Close());
  }
  // Stock Lua prints true for the text compared with its escaped form, then 5000 for the long
  // string's length, the wide string as UTF-8, and 0.333333 at print's default precision; -inf
  // shows the infinity survived.
  EXPECT_EQ("true\t5000\t\xc3\xa9t\xc3\xa9 \xe2\x82\xac\t42\t0.333333\t1\t-inf\n",
            RunStockLua(path, "local d = Data print(d.Text == '" + WriteLua::Escape(tricky) +
                                  "', #d.Long, d.Wide, d.Int, d.Third, d.Children[1].Id, "
                                  "tostring(d.Inf))"));

  // The same file is read again through the game's own state and readers.
  LuaPlus::LuaState* state = script::CreateLuaState();
  ASSERT_TRUE(script::LoadScript(state, path));
  {
    LuaPlus::LuaObject data = script::GetGlobalObject(state, "Data");
    EXPECT_EQ(tricky, script::ReadString(data, "Text", ""));
    EXPECT_EQ(42, script::ReadInt(data, "Int", 0));
    EXPECT_FLOAT_EQ(0.333333f, script::ReadFloat(data, "Third", 0));
    EXPECT_EQ(-2.0f, script::ReadVec2(data, "Pos", {}).y);
  }
  LuaPlus::LuaState::Destroy(state);
}

// Makes a locale with a decimal comma current for numbers while alive.
class CommaLocale {
 public:
  // The locale is built in the scratch folder and found through LOCPATH; if localedef or setlocale
  // fails, active_ stays false and the test skips.
  explicit CommaLocale(const ScratchDir& dir) {
    const std::string folder = dir.Path("locales");
    std::filesystem::create_directories(folder);
    if (std::system(("localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1").c_str()) != 0)
      return;
    setenv("LOCPATH", folder.c_str(), 1);
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  // This runs even when the locale never took hold; it is harmless, as it only restores "C" and
  // clears LOCPATH.
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

TEST(WriteLuaTest, NumbersKeepTheDecimalPointUnderAnyLocale) {
  ScratchDir dir;
  CommaLocale comma(dir);
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  // The probe proves that printf in this locale really writes a comma, so the points in the file
  // come from the writer itself.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%f", 1.5);
  ASSERT_STREQ("1,500000", probe);

  std::string path = dir.Path("numbers.lua");
  {
    WriteLua writer;
    ASSERT_TRUE(writer.Open(path, script::FilesReadInPart()));
    writer.BeginTable("N");
    writer.WriteFloat("F", 1.5f);
    writer.WriteVec2("V", {0.25f, -2});
    writer.WriteVec4("C", {1, 0.5f, 0, 1});
    writer.PrintLine("P = %f,", 2.75);
    writer.EndTable(false);
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ("N = \n"
            "{ \n"
            "   F = 1.500000,\n"
            "   V = { 0.250000, -2.000000 },\n"
            "   C = { 1.000000, 0.500000, 0.000000, 1.000000 },\n"
            "   P = 2.750000,\n"
            "}\n",
            ReadFile(path));
}

TEST(WriteLuaTest, ClosedWriterWritesNothingAndOpenFailuresWarn) {
  ScratchDir dir;
  LogCapture log;
  WriteLua writer;
  // With no file open, the writer still tracks the indent (three spaces after one BeginTable) but
  // writes nothing.
  writer.BeginTable("Lost");
  writer.WriteInt("Lost", 1);
  EXPECT_EQ("   ", writer.GetIndent());
  EXPECT_FALSE(writer.Open(dir.Path("no/such/folder.lua"), script::FilesReadInPart()));
  EXPECT_TRUE(log.Has("Unable to open WriteLua file at " + dir.Path("no/such/folder.lua") + "  [MSG_WARNING]"));
  std::string path = dir.Path("one.lua");
  ASSERT_TRUE(writer.Open(path, script::FilesReadInPart()));
  // A second Open while a file is open fails and keeps the first file; Close then leaves one.lua
  // empty, since nothing was written to it.
  EXPECT_FALSE(writer.Open(dir.Path("two.lua"), script::FilesReadInPart()));
  EXPECT_TRUE(log.Has("WriteLua file already open: unable to open at " + dir.Path("two.lua")));
  writer.Close();
  EXPECT_EQ("", ReadFile(path));
}

// A writer given up before Close (an error that left the save, a signal's
// unwinding) leaves the old file as it was and no part file beside it.
TEST(WriteLuaTest, AWriterNeverClosedLeavesTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.Write("kept.lua", "Kept = 1\n");
  {
    WriteLua writer;
    ASSERT_TRUE(writer.Open(path, script::FilesReadInPart()));
    writer.PrintLine("Lost = 2");
  }
  // Without Close, the old text stays and the folder holds only kept.lua, with no partial file
  // beside it.
  EXPECT_EQ(ReadFile(path), "Kept = 1\n");
  EXPECT_EQ(FilesIn(dir.Path("")), std::vector<std::string>{"kept.lua"});
}

}  // namespace
