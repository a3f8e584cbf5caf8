/*
 * Loads replacement rules from a data file's global "Swear" list and rewrites text with them.
 * Matching runs on UTF-16 units, folds only ASCII letters to lower case, and lets '?' stand for
 * any unit. FilterWide applies the records in load order and each record's patterns in turn, so
 * later rules see the text that earlier replacements produced. Filter wraps FilterWide in UTF-8
 * conversions. Load appends to the entries already held.
 */
#include "core/script/swear_filter.h"

#include "core/log.h"
#include "core/script/script_helper.h"
#include "core/script/table_entries.h"
#include "core/text/utf.h"

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

void AddPattern(const LuaPlus::LuaObject& value, SwearEntry& entry) {
  if (!value.IsString()) return;
  std::u16string pattern = lang::UTF8ToWide(value.GetString());
  if (!pattern.empty()) entry.patterns.push_back(pattern);
}

}  // namespace

bool SwearFilter::Load(const std::string& path) {
  LuaPlus::LuaState* state = script::CreateDataState();
  if (!script::LoadDataScript(state, path)) {
    LuaPlus::LuaState::Destroy(state);
    LOG_LINE(MSG_ERROR, "Unable to load swear words " + path + "!");
    return false;
  }
  script::ForEachTableEntry(script::GetGlobalObject(state, "Swear"), [this](const LuaPlus::LuaObject& item, int) {
    SwearEntry entry;
    LuaPlus::LuaObject from = item["From"];
    AddPattern(from, entry);
    // "From" may be one string or a table whose entries 1 to its count each add a pattern; entries
    // that are not strings, or that convert to nothing, are skipped.
    for (int k = 1, n = from.IsTable() ? from.GetTableCount() : 0; k <= n; ++k) AddPattern(from[k], entry);
    if (entry.patterns.empty()) return;
    // A missing or non-string "To" replaces with "-".
    entry.replacement = lang::UTF8ToWide(script::ReadString(item, "To", "-"));
    entries_.push_back(entry);
  });
  LuaPlus::LuaState::Destroy(state);
  return true;
}

size_t SwearFilter::FindMatch(std::u16string_view text, std::u16string_view pattern) {
  // Answers the first start where the pattern fits, or text.size() for no match; "?b" in "aBc"
  // matches at 0. An empty pattern never matches.
  if (pattern.empty() || text.size() < pattern.size()) return text.size();
  for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < pattern.size() &&
           (pattern[i] == u'?' || LowerAscii(pattern[i]) == LowerAscii(text[start + i])))
      ++i;
    if (i == pattern.size()) return start;
  }
  return text.size();
}

std::u16string SwearFilter::FilterWide(const std::u16string& input) const {
  std::u16string text = input;
  for (const SwearEntry& entry : entries_) {
    for (const std::u16string& pattern : entry.patterns) {
      // The search resumes after each inserted replacement, so a replacement
      // holding its own pattern cannot loop forever.
      size_t from = 0;
      for (;;) {
        std::u16string_view rest = std::u16string_view(text).substr(from);
        size_t match = FindMatch(rest, pattern);
        if (match == rest.size()) break;
        text.replace(from + match, pattern.size(), entry.replacement);
        // Example: "xabx" with "ab" replaced by "-" becomes "x-x", and the search resumes at 2,
        // past the dash.
        from += match + entry.replacement.size();
      }
    }
  }
  return text;
}

std::string SwearFilter::Filter(const std::string& text) const {
  return lang::WideToUTF8(FilterWide(lang::UTF8ToWide(text)));
}

SwearFilter& GetSwearFilter() {
  static SwearFilter filter;
  return filter;
}
