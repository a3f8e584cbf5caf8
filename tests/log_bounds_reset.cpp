// Each test case starts with the log's bounds afresh, as a session does: the
// lines an earlier case wrote from one place of the code never keep a later
// case's lines from the log when a program runs many cases.
#include <gtest/gtest.h>

#include "core/log.h"

namespace {
class ResetLogBounds : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { GetLog().ResetBounds(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetLogBounds);
  return true;
}();
}  // namespace
