/*
 * Holds the static table of the nine powers. Each entry pairs a factory for the power's class with
 * the game variable and hint, both derived from its number by PowerEntry, and its first-meeting
 * flag. Make picks an entry by index and returns a newly allocated power, or null outside 0 to 8.
 */
#include "board/powers/qor_power_table.h"

#include "board/game_variables.h"
#include "board/powers/qor_powers.h"

namespace {

template <typename Power>
QORPower* MakePower(QORBoardView* board) {
  return new Power(board);
}

// The variable and the button's hint follow the power's number.
constexpr QORPowerTable::Entry PowerEntry(int32_t number, QORPower* (*make)(QORBoardView*), int32_t treasureFlag) {
  // Power 3 gets variable kFirstPowerCount + 2 and hint kHintSpecial1 + 2, so both ranges must
  // list the powers in number order.
  return {number, make, game_var::kFirstPowerCount + number - 1, kHintSpecial1 + number - 1, treasureFlag};
}

}  // namespace

// Entry i must hold number i + 1, since Make and At index by position.
const QORPowerTable::Entry QORPowerTable::kEntries[kPowerCount] = {
    PowerEntry(1, &MakePower<QORPowerGild>, 0),
    PowerEntry(2, &MakePower<QORPowerGildArea>, 0),
    PowerEntry(3, &MakePower<QORPowerBanish>, kHintFirstMummy),
    PowerEntry(4, &MakePower<QORPowerColumn>, 0),
    PowerEntry(5, &MakePower<QORPowerRow>, 0),
    PowerEntry(6, &MakePower<QORPowerBlast>, 0),
    PowerEntry(7, &MakePower<QORPowerColour>, 0),
    PowerEntry(8, &MakePower<QORPowerBugSpray>, kHintFirstSpider),
    PowerEntry(9, &MakePower<QORPowerUnweb>, kHintFirstRock),
};

QORPower* QORPowerTable::Make(int32_t index, QORBoardView* board) {
  return IsIndex(index) ? At(index).make(board) : nullptr;
}
