#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace {

std::string run(const std::string& args) {
  std::string out;
  FILE* p = ::popen((std::string(CORVANTA_CLI) + " " + args).c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(CliReference, Utf8AndGbk) {
  EXPECT_EQ(run("reference --gbk"), corvanta::model::referenceText());
  EXPECT_EQ(run("reference"), corvanta::text::utf8(corvanta::model::referenceText()));
}

}  // namespace
