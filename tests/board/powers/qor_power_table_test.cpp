// The table every reader of the nine powers goes through.
#include "board/powers/qor_power_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "board/powers/qor_power.h"

namespace {

// Power n makes a power of number n, counts its charges in game variable
// 10 + n and shows hint 73 + n at its button; powers 3, 8 and 9 wait in
// treasures for the first mummy (54), spider (55) and rock (62).
TEST(PowerTable, EachEntryMakesItsPowerAndNamesItsCountItsHintAndItsMeeting) {
  const struct {
    int32_t number, variable, hint, treasureFlag;
  } cases[] = {{1, 11, 74, 0}, {2, 12, 75, 0}, {3, 13, 76, 54}, {4, 14, 77, 0},  {5, 15, 78, 0},
               {6, 16, 79, 0}, {7, 17, 80, 0}, {8, 18, 81, 55}, {9, 19, 82, 62}};
  ASSERT_EQ(static_cast<int32_t>(std::size(cases)), QORPowerTable::kPowerCount);
  for (int32_t i = 0; i < QORPowerTable::kPowerCount; ++i) {
    const auto& c = cases[i];
    const QORPowerTable::Entry& entry = QORPowerTable::At(i);
    EXPECT_EQ(entry.number, c.number) << i;
    EXPECT_EQ(entry.variable, c.variable) << c.number;
    EXPECT_EQ(entry.hint, c.hint) << c.number;
    EXPECT_EQ(entry.treasureFlag, c.treasureFlag) << c.number;
    EXPECT_TRUE(QORPowerTable::IsNumber(c.number));
    const std::unique_ptr<QORPower> power(QORPowerTable::Make(i, nullptr));
    ASSERT_NE(power, nullptr) << c.number;
    EXPECT_EQ(power->GetIndex(), c.number);
  }
  for (int32_t outside : {-1, QORPowerTable::kPowerCount}) {
    EXPECT_EQ(QORPowerTable::Make(outside, nullptr), nullptr) << outside;
    EXPECT_FALSE(QORPowerTable::IsNumber(outside + 1)) << outside;
  }
}

}  // namespace
