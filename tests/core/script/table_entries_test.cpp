#include "core/script/table_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "core/script/script_helper.h"

namespace {

class TableEntriesTest : public testing::Test {
 protected:
  void SetUp() override { state_ = script::CreateDataState(); }
  void TearDown() override { LuaPlus::LuaState::Destroy(state_); }

  // The walk of the global T that `text` makes, as "<Name><index>" for each
  // entry handed over and "-<index>" for each skipped, in the order met.
  std::string Walk(const std::string& text) {
    EXPECT_EQ(0, state_->DoString(text.c_str())) << text;
    std::string trace;
    script::ForEachTableEntry(
        script::GetGlobalObject(state_, "T"),
        [&trace](const LuaPlus::LuaObject& entry, int index) {
          trace += script::ReadString(entry, "Name", "?") + std::to_string(index) + " ";
        },
        [&trace](int index) { trace += "-" + std::to_string(index) + " "; });
    return trace;
  }

  LuaPlus::LuaState* state_ = nullptr;
};

TEST_F(TableEntriesTest, WalksTheTablesInIndexOrderAndSkipsTheOtherEntries) {
  const struct {
    const char* table;
    const char* walk;
  } cases[] = {
      {"T = { { Name = 'a' }, { Name = 'b' }, { Name = 'c' } }", "a1 b2 c3 "},
      {"T = { { Name = 'a' }, 5, 'text', true, { Name = 'e' } }", "a1 -2 -3 -4 e5 "},
      {"T = { [3] = { Name = 'c' }, [1] = { Name = 'a' }, [2] = { Name = 'b' } }", "a1 b2 c3 "},
      // Every key counts: named keys walk past the array's end, never onto
      // the named entries themselves.
      {"T = { { Name = 'a' }, x = { Name = 'x' }, y = 1 }", "a1 -2 -3 "},
      // A hole keeps the last index unread.
      {"T = { { Name = 'a' }, nil, { Name = 'c' } }", "a1 -2 "},
      {"T = { [2] = { Name = 'b' } }", "-1 "},
      {"T = {}", ""},
      {"T = 5", ""},
      {"T = 'text'", ""},
      {"T = nil", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Walk(c.table), c.walk) << c.table;
}

TEST_F(TableEntriesTest, TheCountIsReadOnceBeforeTheFirstEntry) {
  ASSERT_EQ(0, state_->DoString("T = { {}, {} }"));
  LuaPlus::LuaObject table = script::GetGlobalObject(state_, "T");
  std::string trace;
  script::ForEachTableEntry(
      table,
      [&](const LuaPlus::LuaObject&, int index) {
        // Each entry grows the table by one index.
        table.SetNumber(index + 2, 0);
        trace += std::to_string(index) + " ";
      },
      [&trace](int index) { trace += "-" + std::to_string(index) + " "; });
  EXPECT_EQ(trace, "1 2 ");
  EXPECT_EQ(table.GetTableCount(), 4);
}

TEST_F(TableEntriesTest, WithoutASkipHandlerTheOtherEntriesPassSilently) {
  ASSERT_EQ(0, state_->DoString("T = { 1, { Name = 'b' }, 'c', { Name = 'd' } }"));
  std::string trace;
  script::ForEachTableEntry(script::GetGlobalObject(state_, "T"), [&trace](const LuaPlus::LuaObject& entry, int index) {
    trace += script::ReadString(entry, "Name", "?") + std::to_string(index) + " ";
  });
  EXPECT_EQ(trace, "b2 d4 ");
}

}  // namespace
