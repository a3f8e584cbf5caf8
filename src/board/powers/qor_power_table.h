// The nine powers, one entry each: what makes the power, the game variable
// that counts its charges, the hint its button shows when one is awarded,
// and the first meeting a treasure waits for before it gives the power.
// Power n is entry n - 1, in the order of the HUD's buttons; its images,
// sound and help text are named by its number (see QORPower). Whatever
// walks the powers or checks a power's number reads this table.
#pragma once
#include <cstdint>

class QORBoardView;
class QORPower;

class QORPowerTable {
 public:
  static constexpr int32_t kPowerCount = 9;

  struct Entry {
    int32_t number;  // 1 to 9
    QORPower* (*make)(QORBoardView* board);
    int32_t variable;
    int32_t hint;
    // The hint flag that records the first meeting; 0 for a power every
    // treasure may give.
    int32_t treasureFlag;
  };

  static bool IsIndex(int32_t index) { return index >= 0 && index < kPowerCount; }
  static bool IsNumber(int32_t number) { return IsIndex(number - 1); }
  // Index 0 to 8 (IsIndex).
  static const Entry& At(int32_t index) { return kEntries[index]; }
  // The power of the index for the board; null outside 0 to 8.
  static QORPower* Make(int32_t index, QORBoardView* board);

 private:
  static const Entry kEntries[kPowerCount];
};
