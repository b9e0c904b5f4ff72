// corvanta-cli records: the transform, the listing and the query from a shell.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/DrawRecords.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;

namespace {

using corvanta::testing::runCli;

TEST(CliRecords, EncryptDecryptListAndQuery) {
  corvanta::testing::TempDir dir;
  const std::string plain =
      text::gbk("2014118 20141009 33 05 41 12 27 08 08 狗 金\r\n2014119 20141011 01 02 03 04 05 06 26 马 火\r\n");
  ASSERT_TRUE(text::writeFileAtomically(dir / "plain.txt", plain));
  const std::string file = (dir / "records").string();
  const std::string encrypted = runCli("records encrypt " + (dir / "plain.txt").string());
  EXPECT_EQ(encrypted, records::rc4(records::defaultPassPhrase(), plain));
  ASSERT_TRUE(text::writeFileAtomically(file, encrypted));
  EXPECT_EQ(runCli("records decrypt " + file), plain);

  // UTF-8 lines end in LF, GBK lines in the CR LF of the program's files; no
  // field ends in a space (the grid's sorted numbers do).
  const std::string header = "序号\t年份/期数\t开奖日期\t大小序平码\t落球序平码\t特别号码\t特肖\t五行\n";
  EXPECT_EQ(runCli("records list " + file),
            header + "1\t2014118\t20141009\t05 08 12 27 33 41\t33 05 41 12 27 08\t08\t狗\t金\n" +
                "2\t2014119\t20141011\t01 02 03 04 05 06\t01 02 03 04 05 06\t26\t马\t火\n");
  EXPECT_EQ(runCli("records query " + file + " 08 --next --feed"),
            header + "1\t2014118\t20141009\t05 08 12 27 33 41\t33 05 41 12 27 08\t08\t狗\t金\n" +
                "2\t2014119\t20141011\t01 02 03 04 05 06\t01 02 03 04 05 06\t26\t马\t火\n" +
                "\n26 双 大 合双 合大 大尾 \n");
  EXPECT_EQ(runCli("records query " + file + " 08 --gbk"),
            text::gbk("序号\t年份/期数\t开奖日期\t大小序平码\t落球序平码\t特别号码\t特肖\t五行\r\n") +
                text::gbk("1\t2014118\t20141009\t05 08 12 27 33 41\t33 05 41 12 27 08\t08\t狗\t金\r\n"));

  // The pass phrase of a settings file.
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.ini", text::gbk("[开奖记录参数]\r\n记录文件密钥=abc\r\n")));
  EXPECT_EQ(runCli("records decrypt " + file + " --ini " + (dir / "Corvanta.ini").string()),
            records::rc4("abc", encrypted));
}

}  // namespace
