#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/NumberModel.h"
#include "support/RunCli.h"
#include "text/Gbk.h"

namespace {

using corvanta::testing::runCli;

TEST(CliReference, Utf8AndGbk) {
  EXPECT_EQ(runCli("reference --gbk"), corvanta::model::referenceText());
  EXPECT_EQ(runCli("reference"), corvanta::testing::lfLines(corvanta::text::utf8(corvanta::model::referenceText())));
}

}  // namespace
