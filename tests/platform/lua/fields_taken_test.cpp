#include "platform/lua/fields_taken.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Reading = std::function<void(LuaPlus::LuaObject a)>;

// What a reading of the global table A in a file of this text leaves out.
std::string NotTaken(const char* text, const Reading& read) {
  LuaPlus::LuaState* state = LuaPlus::LuaState::CreateForData(1 << 20);
  std::string notTaken;
  {
    LuaPlus::FieldsTaken taken(state);
    EXPECT_EQ(state->DoString(text), 0) << text;
    read(state->GetGlobal("A"));
    notTaken = taken.NotTaken("the reader");
  }
  LuaPlus::LuaState::Destroy(state);
  return notTaken;
}

// A field is taken when it is read as what it is: a number as a number, a
// string as a string, a table walked into. What is never looked up, or read
// as another type, is named; the state's own globals and functions are not.
TEST(FieldsTakenTest, WhatIsNotReadAsWhatItIsIsNamed) {
  double number = 0;
  const Reading readX = [&number](LuaPlus::LuaObject a) { a.GetNumberField("x", number); };
  const struct {
    const char* name;
    const char* text;
    Reading read;
    const char* notTaken;
  } cases[] = {
      {"all read", "A = { x = 1, s = 'a', { 2 } }",
       [&readX](LuaPlus::LuaObject a) {
         readX(a);
         a["s"].GetString();
         a[1][1].GetNumber();
       },
       ""},
      {"functions and the state's own", "A = { x = 1, f = type } function g() end", readX, ""},
      {"a key not read", "A = { x = 1, y = 2 }", readX, "the key A.y, which the reader does not read"},
      {"a number not read as a number", "A = { x = 'one' }", readX, "the key A.x, which the reader does not read"},
      {"a string not read as a string", "A = { s = 5 }", [](LuaPlus::LuaObject a) { a["s"].GetString(); },
       "the key A.s, which the reader does not read"},
      {"a boolean not read", "A = { x = 1, shown = false }", readX,
       "the key A.shown, which the reader does not read"},
      {"a table not walked into", "A = { t = { 1 } }", [](LuaPlus::LuaObject a) { a["t"].GetNumber(); },
       "the key A.t, which the reader does not read"},
      {"an entry keyed by name", "A = { { x = 1 }, named = { x = 2 } }",
       [&readX](LuaPlus::LuaObject a) {
         for (int i = 1, n = a.GetTableCount(); i <= n; ++i) readX(a[i]);
       },
       "the key A.named, which the reader does not read"},
      {"a global of the file's own", "A = { x = 1 } Notes = { 'mine' }", readX,
       "the key Notes, which the reader does not read"},
      {"counted", "A = { 1, 2, 3 }", [](LuaPlus::LuaObject a) { a.GetTableCount(); },
       "A[1] and 2 more keys the reader does not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NotTaken(c.text, c.read), c.notTaken);
  }
}

}  // namespace
