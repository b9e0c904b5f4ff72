// The rules of the online update: version file, change list, names, signatures
// and the swap of a downloaded program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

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
      {"20180216 A@B.", nullptr},     // the same version
      {"20180215 A@B.", nullptr},     // older
      {"", nullptr},                  // failed fetch
      {"2018021", nullptr},           // too short
      {"20180217 A@B.", "20180217"},  // the next day
      {"99991231", "99991231"},       // version alone, no change list
      {"9e9/../x A.", nullptr},       // not eight digits: never a file name
      {"2018021x A.", nullptr},
      {" 20180217 A.", nullptr},
      {"+2018021 A.", nullptr},
      {std::string("2018\0"
                   "0217 A.",
                   13),
       nullptr},  // text ends at the zero byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto offer = update::parseVersionFile(c.body);
    ASSERT_EQ(offer.has_value(), c.offered != nullptr);
    if (offer) EXPECT_EQ(offer->version, c.offered);
  }
}

// The version the update compares is the program's own version (the one
// --version prints), year.month.day written as yyyymmdd: a program built as a
// newer version never offers itself its own release.
TEST(UpdateVersionFile, BuiltInVersionIsTheProgramsVersionAsADay) {
  EXPECT_EQ(update::programVersion(), CORVANTA_VERSION);
  int year = 0, month = 0, day = 0;
  ASSERT_EQ(std::sscanf(CORVANTA_VERSION, "%d.%d.%d", &year, &month, &day), 3);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%04d%02d%02d", year, month, day);
  EXPECT_EQ(update::builtInVersion(), expected);
  EXPECT_FALSE(update::parseVersionFile(std::string(update::builtInVersion()) + " A@B."));
}

TEST(UpdateVersionFile, ChangeListIsCutAtEveryAt) {
  struct Case {
    std::string body;
    std::vector<std::string> items;
  } cases[] = {
      {"20180217 A@@B.", {"A", "", "B"}},
      {"20180217 A@B@.", {"A", "B"}},  // the rest after the last "@" is empty: no item
      {"20180217 @.", {""}},
      {"20180217 A.", {"A"}},
      {"20180217 .", {}},  // nothing between separator and last byte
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
  // 丂 (81 40) ends in the byte of "@": it is no separator.
  EXPECT_EQ(update::splitChanges("\x81\x40@x@"), (std::vector<std::string>{"\x81\x40", "x"}));
  EXPECT_EQ(update::splitChanges("a@@b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(UpdateVersionFile, GbkChangesKeepTheirCharacters) {
  const std::string body = "20180301 " + text::gbk("修正统计@新增查询") + "\n";
  const auto offer = update::parseVersionFile(body);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->changes, (std::vector<std::string>{text::gbk("修正统计"), text::gbk("新增查询")}));
}

TEST(UpdateDownload, SizeBounds) {
  struct Case {
    std::int64_t announced, received, max;
    bool ok;
  } cases[] = {
      {1000, 0, 4000, true},
      {1000, 1000, 4000, true},
      {-1, 4000, 4000, true},     // no length announced
      {5000, 0, 4000, false},     // announces more than the bound: refused before any byte
      {-1, 4001, 4000, false},    // sends more than the bound
      {1000, 1001, 4000, false},  // sends more than it announced
      {update::kMaxDownloadBytes, update::kMaxDownloadBytes, update::kMaxDownloadBytes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.announced << " " << c.received << " " << c.max);
    EXPECT_EQ(update::downloadWithinBounds(c.announced, c.received, c.max), c.ok);
  }
  EXPECT_TRUE(update::downloadWithinBounds(50'000'000, 50'000'000));
  EXPECT_FALSE(update::downloadWithinBounds(-1, 8LL * 1024 * 1024 * 1024));
}

TEST(UpdateSignature, CoversTheVersionAndEveryByte) {
  const auto pair = update::generateKeyPair();
  const auto other = update::generateKeyPair();
  EXPECT_EQ(pair.publicKeyHex.size(), 64u);
  EXPECT_EQ(pair.secretKeyHex.size(), 128u);
  const std::string program = "new program bytes";
  const auto file = update::signRelease("20180217", program, pair.secretKeyHex);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), update::kSignatureFileBytes);
  const auto parsed = update::parseReleaseSignature(*file);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->version, "20180217");
  const std::string sig = parsed->signature;
  EXPECT_TRUE(update::verifyRelease("20180217", program, sig, pair.publicKeyHex));

  // Streamed in pieces, the same bytes verify.
  update::ReleaseVerifier pieces("20180217");
  for (std::size_t i = 0; i < program.size(); i += 5) pieces.add(std::string_view(program).substr(i, 5));
  EXPECT_TRUE(pieces.verify(sig, pair.publicKeyHex));

  std::string tampered = program;
  tampered[0] ^= 1;
  std::string badSig = sig;
  badSig[10] ^= 1;
  EXPECT_FALSE(update::verifyRelease("20180218", program, sig, pair.publicKeyHex));  // offered as another version
  EXPECT_FALSE(update::verifyRelease("20180217", "20180217" + program, sig, pair.publicKeyHex));
  EXPECT_FALSE(update::verifyRelease("20180217", tampered, sig, pair.publicKeyHex));
  EXPECT_FALSE(update::verifyRelease("20180217", program.substr(0, 5), sig, pair.publicKeyHex));  // truncated
  EXPECT_FALSE(update::verifyRelease("20180217", program, badSig, pair.publicKeyHex));
  EXPECT_FALSE(update::verifyRelease("20180217", program, sig, other.publicKeyHex));
  EXPECT_FALSE(update::verifyRelease("20180217", program, sig.substr(1), pair.publicKeyHex));
  EXPECT_FALSE(update::verifyRelease("20180217", program, "", pair.publicKeyHex));
  EXPECT_FALSE(update::verifyRelease("20180217", program, sig, ""));
  EXPECT_FALSE(update::verifyRelease("20180217", program, sig, "zz" + pair.publicKeyHex.substr(2)));

  EXPECT_FALSE(update::signRelease("20180217", program, "00"));
  EXPECT_FALSE(update::signRelease("2018021x", program, pair.secretKeyHex));
  for (const std::string bad : {file->substr(1), *file + "x", "2018021x" + sig, std::string()}) {
    EXPECT_FALSE(update::parseReleaseSignature(bad));
  }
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

// A program folder with a running program (a shell script that says which
// version it is), its older backup and, optionally, a download.
struct SwapFixture : ::testing::Test {
  corvanta::testing::TempDir dir;
  update::KeyPair keys = update::generateKeyPair();
  fs::path running = dir / "corvanta";
  fs::path download = dir / "Corvanta.exe.tmp";
  std::string oldProgram = "#!/bin/sh\necho old\n";
  std::string newProgram = "#!/bin/sh\necho new\n";
  std::string olderBackup = "#!/bin/sh\necho older\n";

  void SetUp() override { lay(true); }
  // The folder before a swap: the running program, its older backup, the download.
  void lay(bool withDownload) {
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    ASSERT_TRUE(text::writeFileAtomically(running, oldProgram));
    fs::permissions(running, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(text::writeFileAtomically(dir / "corvanta.bak", olderBackup));
    if (withDownload) ASSERT_TRUE(text::writeFileAtomically(download, newProgram));
  }
  std::string signatureOf(const std::string& version, const std::string& bytes) {
    return update::parseReleaseSignature(*update::signRelease(version, bytes, keys.secretKeyHex))->signature;
  }
  std::optional<fs::path> swap(update::SwapFiles& files) {
    return update::swapInUpdate(dir.path(), running, "20180217", signatureOf("20180217", newProgram), keys.publicKeyHex,
                                files);
  }
  // What the program under its own name says when started ("" when it cannot start).
  std::string start() const {
    std::string out;
    FILE* p = ::popen(("'" + running.string() + "' 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
    return out;
  }
  // Every file of the folder with its content.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(dir.path()))
      m[e.path().filename().string()] = text::readFile(e.path()).value_or("(unreadable)");
    return m;
  }
};

// Counts the swap's file operations and fails the chosen ones.
struct FailingFiles : update::SwapFiles {
  int calls = 0;
  int failAt = -1;         // the first call that fails (-1: none)
  bool failAfter = false;  // and every call after it too (the putting back fails as well)
  bool fails() {
    const int n = calls++;
    return failAt >= 0 && (n == failAt || (failAfter && n > failAt));
  }
  bool renameNoReplace(const fs::path& a, const fs::path& b) override {
    return !fails() && SwapFiles::renameNoReplace(a, b);
  }
  bool renameReplacing(const fs::path& a, const fs::path& b) override {
    return !fails() && SwapFiles::renameReplacing(a, b);
  }
  bool link(const fs::path& a, const fs::path& b) override { return !fails() && SwapFiles::link(a, b); }
  bool copy(const fs::path& a, const fs::path& b) override { return !fails() && SwapFiles::copy(a, b); }
  bool remove(const fs::path& p) override { return !fails() && SwapFiles::remove(p); }
  bool setPermissions(const fs::path& p, fs::perms perms) override {
    return !fails() && SwapFiles::setPermissions(p, perms);
  }
};

TEST_F(SwapFixture, VerifiedDownloadTakesTheProgramsOwnName) {
  update::SwapFiles files;
  const auto started = swap(files);
  ASSERT_TRUE(started);
  EXPECT_EQ(*started, running);
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"corvanta", newProgram}, {"corvanta.bak", oldProgram}}));
  EXPECT_EQ(start(), "new\n");
  EXPECT_EQ(fs::status(running).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

  // The same version offered and installed again: the backup is replaced once more.
  ASSERT_TRUE(text::writeFileAtomically(download, newProgram));
  ASSERT_TRUE(swap(files));
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"corvanta", newProgram}, {"corvanta.bak", newProgram}}));
  EXPECT_EQ(start(), "new\n");
}

// Every operation of the swap, in turn, fails (alone, or with every operation
// after it, so that putting files back fails too). Whatever fails, the program
// under its own name starts, no file's content is lost, and a swap that
// reports failure leaves the folder exactly as it was whenever the putting
// back itself worked.
TEST_F(SwapFixture, EveryOrderOfFailureLeavesAProgramThatStarts) {
  FailingFiles clean;
  ASSERT_TRUE(swap(clean));
  const int steps = clean.calls;
  ASSERT_GE(steps, 4);
  for (int failAt = 0; failAt < steps; ++failAt) {
    for (const bool failAfter : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "failing call " << failAt << (failAfter ? " and every later one" : ""));
      lay(true);
      const auto before = contents();
      FailingFiles files;
      files.failAt = failAt;
      files.failAfter = failAfter;
      const bool swapped = swap(files).has_value();
      const auto after = contents();
      EXPECT_EQ(start(), swapped ? "new\n" : "old\n");
      if (!swapped && !failAfter) EXPECT_EQ(after, before);
      if (swapped) EXPECT_EQ(after.at("corvanta.bak"), oldProgram);
      for (const auto& kept : {oldProgram, newProgram, olderBackup}) {
        if (swapped && kept == olderBackup) continue;  // replaced by the program it backs up
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const auto& f) { return f.second == kept; }))
            << "lost: " << kept;
      }
    }
  }
}

TEST_F(SwapFixture, NothingChangesWithoutAVerifiedDownload) {
  struct Case {
    const char* name;
    bool download;
    std::string content;
    std::string version;  // the swap's (offered) version
    std::string signedVersion;
    bool goodSignature;
  } cases[] = {
      {"no download", false, "", "20180217", "20180217", true},
      {"tampered", true, "#!/bin/sh\necho evil\n", "20180217", "20180217", true},
      {"truncated", true, "#!/bin/sh\n", "20180217", "20180217", true},
      {"bad signature", true, newProgram, "20180217", "20180217", false},
      {"signed as another version", true, newProgram, "20180217", "20180101", true},
      {"not a version", true, newProgram, "9e9/../x", "20180217", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay(false);
    if (c.download) ASSERT_TRUE(text::writeFileAtomically(download, c.content));
    const auto before = contents();
    std::string sig = signatureOf(c.signedVersion, newProgram);
    if (!c.goodSignature) sig[0] ^= 1;
    update::SwapFiles files;
    EXPECT_FALSE(update::swapInUpdate(dir.path(), running, c.version, sig, keys.publicKeyHex, files));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(start(), "old\n");
  }
}

// A failed swap says which step failed and the system's reason, so the
// program can tell the user.
TEST_F(SwapFixture, AFailedSwapSaysWhichStepFailedAndWhy) {
  // Fails the first call of one kind with the error the system would give.
  struct Refusing : update::SwapFiles {
    bool refuseLink = false, refuseCopy = false, refuseReplace = false, refusePermissions = false;
    std::errc error = std::errc::operation_not_permitted;
    bool refuse(bool& which) {
      if (!which) return false;
      which = false;
      lastError = std::make_error_code(error);
      return true;
    }
    bool link(const fs::path& a, const fs::path& b) override { return !refuse(refuseLink) && SwapFiles::link(a, b); }
    bool copy(const fs::path& a, const fs::path& b) override { return !refuse(refuseCopy) && SwapFiles::copy(a, b); }
    bool renameReplacing(const fs::path& a, const fs::path& b) override {
      return !refuse(refuseReplace) && SwapFiles::renameReplacing(a, b);
    }
    bool setPermissions(const fs::path& p, fs::perms perms) override {
      return !refuse(refusePermissions) && SwapFiles::setPermissions(p, perms);
    }
  };
  using Step = update::SwapProblem::Step;
  struct Case {
    const char* name;
    Step step;
    std::errc error;
    void (*arrange)(Refusing&);
  } cases[] = {
      {"program file cannot be replaced", Step::Replace, std::errc::operation_not_permitted,
       [](Refusing& f) { f.refuseReplace = true; }},
      {"no backup can be made", Step::Backup, std::errc::no_space_on_device,
       [](Refusing& f) { f.refuseLink = f.refuseCopy = true; }},
      {"no run permissions", Step::Permissions, std::errc::read_only_file_system,
       [](Refusing& f) { f.refusePermissions = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay(true);
    const auto before = contents();
    Refusing files;
    files.error = c.error;
    c.arrange(files);
    update::SwapProblem problem;
    EXPECT_FALSE(update::swapInUpdate(dir.path(), running, "20180217", signatureOf("20180217", newProgram),
                                      keys.publicKeyHex, files, &problem));
    EXPECT_EQ(problem.step, c.step);
    EXPECT_EQ(problem.error, std::make_error_code(c.error));
    EXPECT_EQ(contents(), before);
  }
  // A download changed since it was verified: nothing moved, no system error.
  lay(true);
  ASSERT_TRUE(text::writeFileAtomically(download, newProgram + "changed"));
  update::SwapProblem problem;
  update::SwapFiles files;
  EXPECT_FALSE(update::swapInUpdate(dir.path(), running, "20180217", signatureOf("20180217", newProgram),
                                    keys.publicKeyHex, files, &problem));
  EXPECT_EQ(problem.step, Step::NotVerified);
  EXPECT_FALSE(problem.error);
}

// The program file made immutable (as root, on a file system that has the
// flag): the real rename fails, everything is put back, and the reason is kept.
TEST_F(SwapFixture, AnImmutableProgramFileIsReportedAndLeftAsItWas) {
  const auto setImmutable = [&](bool on) {
    const int fd = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  };
  if (!setImmutable(true))
    GTEST_SKIP() << "cannot make a file immutable here (needs root and a file system with the flag)";
  const auto before = contents();
  update::SwapProblem problem;
  update::SwapFiles files;
  const bool swapped = update::swapInUpdate(dir.path(), running, "20180217", signatureOf("20180217", newProgram),
                                            keys.publicKeyHex, files, &problem)
                           .has_value();
  setImmutable(false);
  EXPECT_FALSE(swapped);
  EXPECT_EQ(problem.step, update::SwapProblem::Step::Replace);
  EXPECT_EQ(problem.error, std::make_error_code(std::errc::operation_not_permitted));
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(start(), "old\n");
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

  // A release is signed as the version it is released as.
  runCli("sign '" + program + "' --key '" + key + "'", &rc);
  EXPECT_EQ(rc, 2);
  runCli("sign '" + program + "' --key '" + key + "' --version 2018021x", &rc);
  EXPECT_EQ(rc, 2);
  runCli("sign '" + program + "' --key '" + key + "' --version 20180217", &rc);
  ASSERT_EQ(rc, 0);
  const auto sigFile = text::readFile(program + ".sig");
  ASSERT_TRUE(sigFile);
  const auto sig = update::parseReleaseSignature(*sigFile);
  ASSERT_TRUE(sig);
  EXPECT_EQ(sig->version, "20180217");
  EXPECT_TRUE(update::verifyRelease("20180217", "release bytes", sig->signature, publicKey));

  EXPECT_EQ(runCli("verify '" + program + "' --public-key " + publicKey, &rc), "signature ok for version 20180217\n");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(runCli("verify '" + program + "' --version 20180217 --public-key " + publicKey, &rc),
            "signature ok for version 20180217\n");
  EXPECT_EQ(rc, 0);
  runCli("verify '" + program + "' --version 20180301 --public-key " + publicKey, &rc);
  EXPECT_EQ(rc, 1);
  // The version in the file cannot be changed without breaking the signature.
  ASSERT_TRUE(text::writeFileAtomically(program + ".sig", "20180301" + sig->signature));
  runCli("verify '" + program + "' --public-key " + publicKey, &rc);
  EXPECT_EQ(rc, 1);
  ASSERT_TRUE(text::writeFileAtomically(program + ".sig", *sigFile));
  ASSERT_TRUE(text::writeFileAtomically(program, "release bytez"));
  runCli("verify '" + program + "' --public-key " + publicKey, &rc);
  EXPECT_EQ(rc, 1);
}

}  // namespace
