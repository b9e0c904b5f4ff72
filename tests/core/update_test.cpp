// The rules of the online update: version file, change list, names, signatures
// and the swap of a downloaded program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "update/Signature.h"
#include "update/Update.h"

namespace fs = std::filesystem;
using namespace corvanta;

namespace {

using corvanta::testing::runCli;

TEST(UpdateVersionFile, OffersOnlyAValidNewerVersion) {
  struct Case {
    std::string body;
    const char* offered;  // nullptr: no offer
  } cases[] = {
      {"20180216 A@B.", nullptr},         // the same version
      {"20180215 A@B.", nullptr},         // older
      {"", nullptr},                      // failed fetch
      {"2018021", nullptr},               // too short
      {"20180217 A@B.", "20180217"},      // the next day
      {"99991231", "99991231"},           // version alone, no change list
      {"9e9/../x A.", nullptr},           // not eight digits: never a file name
      {"2018021x A.", nullptr},
      {" 20180217 A.", nullptr},
      {"+2018021 A.", nullptr},
      {std::string("2018\0" "0217 A.", 13), nullptr},  // text ends at the zero byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto offer = update::parseVersionFile(c.body);
    ASSERT_EQ(offer.has_value(), c.offered != nullptr);
    if (offer) EXPECT_EQ(offer->version, c.offered);
  }
}

TEST(UpdateVersionFile, ChangeListIsCutAtEveryAt) {
  struct Case {
    std::string body;
    std::vector<std::string> items;
  } cases[] = {
      {"20180217 A@@B.", {"A", "", "B"}},
      {"20180217 A@B@.", {"A", "B"}},      // the rest after the last "@" is empty: no item
      {"20180217 @.", {""}},
      {"20180217 A.", {"A"}},
      {"20180217 .", {}},                  // nothing between separator and last byte
      {"20180217 ", {}},
      {std::string("20180217 A@B\0@C.", 16), {"A"}},  // stops at the zero byte; "B" is the last byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto offer = update::parseVersionFile(c.body);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->changes, c.items);
  }
  EXPECT_EQ(update::changeListText({"A", "", "B"}), "A\r\n\r\n\r\n\r\nB\r\n\r\n");
}

TEST(UpdateVersionFile, GbkChangesKeepTheirCharacters) {
  const std::string body = "20180301 " + text::gbk("修正统计@新增查询") + "\n";
  const auto offer = update::parseVersionFile(body);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->changes, (std::vector<std::string>{text::gbk("修正统计"), text::gbk("新增查询")}));
}

TEST(UpdateNames, VersionedExecutable) {
  EXPECT_EQ(update::versionedExecutableName("20180216"), "Corvanta2018 build 20180216.exe");
  EXPECT_EQ(update::versionedExecutableName("20190101"), "Corvanta2019 build 20190101.exe");
}

TEST(UpdateSignature, SignsAndVerifies) {
  const auto pair = update::generateKeyPair();
  const auto other = update::generateKeyPair();
  EXPECT_EQ(pair.publicKeyHex.size(), 64u);
  EXPECT_EQ(pair.secretKeyHex.size(), 128u);
  const std::string program = "new program bytes";
  const auto sig = update::sign(program, pair.secretKeyHex);
  ASSERT_TRUE(sig);
  EXPECT_EQ(sig->size(), update::kSignatureBytes);
  EXPECT_TRUE(update::verify(program, *sig, pair.publicKeyHex));

  std::string tampered = program;
  tampered[0] ^= 1;
  std::string badSig = *sig;
  badSig[10] ^= 1;
  EXPECT_FALSE(update::verify(tampered, *sig, pair.publicKeyHex));
  EXPECT_FALSE(update::verify(program.substr(0, 5), *sig, pair.publicKeyHex));  // truncated
  EXPECT_FALSE(update::verify(program, badSig, pair.publicKeyHex));
  EXPECT_FALSE(update::verify(program, *sig, other.publicKeyHex));
  EXPECT_FALSE(update::verify(program, sig->substr(1), pair.publicKeyHex));
  EXPECT_FALSE(update::verify(program, "", pair.publicKeyHex));
  EXPECT_FALSE(update::verify(program, *sig, ""));
  EXPECT_FALSE(update::verify(program, *sig, "zz" + pair.publicKeyHex.substr(2)));
  EXPECT_FALSE(update::sign(program, "00"));
}

TEST(UpdateSignature, BuiltInKeyIsWellFormed) {
  const auto key = update::fromHex(update::trustedPublicKey());
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), update::kPublicKeyBytes);
}

TEST(UpdateSignature, Hex) {
  EXPECT_EQ(update::toHex(std::string("\x00\xff\x10", 3)), "00ff10");
  EXPECT_EQ(update::fromHex(" 00FF10\n"), std::string("\x00\xff\x10", 3));
  EXPECT_FALSE(update::fromHex("0"));
  EXPECT_FALSE(update::fromHex("0g"));
}

// A program folder with a running executable and, optionally, a download.
struct SwapFixture : ::testing::Test {
  corvanta::testing::TempDir dir;
  update::KeyPair keys = update::generateKeyPair();
  fs::path running = dir / "corvanta";
  std::string newProgram = "#!/bin/sh\necho new\n";

  void SetUp() override { ASSERT_TRUE(text::writeFileAtomically(running, "old program")); }
  std::string signatureOf(const std::string& bytes) { return *update::sign(bytes, keys.secretKeyHex); }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SwapFixture, VerifiedDownloadIsSwappedIn) {
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.exe.tmp", newProgram));
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.exe.bak", "older backup"));
  const auto started = update::swapInUpdate(dir.path(), running, "20180217", signatureOf(newProgram), keys.publicKeyHex);
  ASSERT_TRUE(started);
  EXPECT_EQ(*started, dir / "Corvanta2018 build 20180217.exe");
  EXPECT_EQ(files(), (std::vector<std::string>{"Corvanta2018 build 20180217.exe", "corvanta.bak"}));
  EXPECT_EQ(text::readFile(*started), newProgram);
  EXPECT_EQ(text::readFile(dir / "corvanta.bak"), "old program");
  EXPECT_NE(fs::status(*started).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(SwapFixture, RunningBackupInTheWayDoesNotStopTheSwap) {
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.exe.tmp", newProgram));
  ASSERT_TRUE(text::writeFileAtomically(dir / "corvanta.bak", "kept"));
  const auto started = update::swapInUpdate(dir.path(), running, "20180217", signatureOf(newProgram), keys.publicKeyHex);
  ASSERT_TRUE(started);
  EXPECT_EQ(text::readFile(dir / "corvanta.bak"), "kept");  // a rename never replaces a file
  EXPECT_EQ(text::readFile(running), "old program");
}

TEST_F(SwapFixture, NothingChangesWithoutAVerifiedDownload) {
  struct Case {
    const char* name;
    bool download;
    std::string content;
    std::string version;
    bool goodSignature;
  } cases[] = {
      {"no download", false, "", "20180217", true},
      {"tampered", true, "#!/bin/sh\necho evil\n", "20180217", true},
      {"truncated", true, "#!/bin/sh\n", "20180217", true},
      {"bad signature", true, newProgram, "20180217", false},
      {"version steering the path", true, newProgram, "9e9/../x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "Corvanta.exe.tmp");
    ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.exe.bak", "older backup"));
    if (c.download) ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.exe.tmp", c.content));
    const auto before = files();
    std::string sig = signatureOf(newProgram);
    if (!c.goodSignature) sig[0] ^= 1;
    EXPECT_FALSE(update::swapInUpdate(dir.path(), running, c.version, sig, keys.publicKeyHex));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(text::readFile(running), "old program");
  }
}

TEST(CliSigning, KeygenSignVerify) {
  corvanta::testing::TempDir dir;
  const std::string key = (dir / "maker.key").string();
  const std::string program = (dir / "Corvanta.exe").string();
  ASSERT_TRUE(text::writeFileAtomically(program, "release bytes"));
  int rc = -1;
  std::string publicKey = runCli("keygen --key '" + key + "'", &rc);
  ASSERT_EQ(rc, 0);
  while (!publicKey.empty() && publicKey.back() == '\n') publicKey.pop_back();
  ASSERT_EQ(publicKey.size(), 64u);
  // The secret key is readable by its owner only and is not printed.
  struct stat st {};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto secret = text::readFile(key);
  ASSERT_TRUE(secret);
  EXPECT_EQ(publicKey.find(secret->substr(0, 64)), std::string::npos);
  // keygen never replaces an existing key.
  runCli("keygen --key '" + key + "'", &rc);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(text::readFile(key), secret);

  runCli("sign '" + program + "' --key '" + key + "'", &rc);
  ASSERT_EQ(rc, 0);
  const auto sig = text::readFile(program + ".sig");
  ASSERT_TRUE(sig);
  EXPECT_TRUE(update::verify("release bytes", *sig, publicKey));
  EXPECT_EQ(runCli("verify '" + program + "' --public-key " + publicKey, &rc), "signature ok\n");
  EXPECT_EQ(rc, 0);
  ASSERT_TRUE(text::writeFileAtomically(program, "release bytez"));
  runCli("verify '" + program + "' --public-key " + publicKey, &rc);
  EXPECT_EQ(rc, 1);
}

}  // namespace
