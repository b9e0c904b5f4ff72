// The online update: the version file and its change list, release signatures
// and the swap that puts a download in place, in a temporary folder where any
// one file operation of the swap can fail. Input: a flag byte (and, when its
// top bits are set, a byte choosing the failing operation), then the version
// file's body, the downloaded bytes, a version and a signature (or signature
// file), cut at the byte 0x1E.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "update/Signature.h"
#include "update/Update.h"

namespace {

using corvanta::fuzz::check;
namespace fs = std::filesystem;
namespace up = corvanta::update;

void checkVersionFile(std::string_view body) {
  const auto offer = up::parseVersionFile(body);
  const std::string_view text = body.substr(0, body.find('\0'));
  const bool newer =
      text.size() >= 8 && up::isValidVersion(text.substr(0, 8)) && text.substr(0, 8) > up::builtInVersion();
  check(offer.has_value() == newer, "an offer exactly for a newer eight-digit version");
  if (!offer) return;
  check(offer->version == text.substr(0, 8), "the offer names the file's version");
  // The items joined by "@" give the change list back.
  const std::string_view changes = text.size() > 10 ? text.substr(9, text.size() - 10) : std::string_view();
  std::string joined;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < offer->changes.size(); ++i) {
    check(corvanta::text::find(offer->changes[i], "@") == std::string::npos, "an item holds no @ character");
    joined += (i ? "@" : "") + offer->changes[i];
    shown += offer->changes[i].size() + 4;
  }
  // A final "@" character (not the second byte of a two-byte one) ends the last item.
  std::size_t last = 0;
  for (std::size_t i = 0; i < changes.size(); i += corvanta::text::charLength(changes, i)) last = i;
  if (!changes.empty() && last == changes.size() - 1 && changes.back() == '@') joined += '@';
  check(joined == changes, "the items are the whole change list");
  check(up::changeListText(offer->changes).size() == shown, "each item shown with a blank line");
}

struct Keys {
  up::KeyPair pair = up::generateKeyPair();
};

// The real file operations, except that call number `failAt` (counting from
// 1; 0 for none) fails without touching anything, and links can be refused
// as on a file system without them.
class FailingFiles : public up::SwapFiles {
 public:
  FailingFiles(int failAt, bool noLinks) : failAt_(failAt), noLinks_(noLinks) {}
  bool renameNoReplace(const fs::path& from, const fs::path& to) override {
    return step() && SwapFiles::renameNoReplace(from, to);
  }
  bool renameReplacing(const fs::path& from, const fs::path& to) override {
    return step() && SwapFiles::renameReplacing(from, to);
  }
  bool link(const fs::path& from, const fs::path& to) override {
    return step() && !noLinks_ && SwapFiles::link(from, to);
  }
  bool copy(const fs::path& from, const fs::path& to) override { return step() && SwapFiles::copy(from, to); }
  bool remove(const fs::path& path) override { return step() && SwapFiles::remove(path); }
  bool setPermissions(const fs::path& path, fs::perms perms) override {
    return step() && SwapFiles::setPermissions(path, perms);
  }

 private:
  bool step() { return ++calls_ != failAt_; }
  int calls_ = 0;
  int failAt_;
  bool noLinks_;
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::directory_iterator(dir))
    m[e.path().filename().string()] = corvanta::text::readFile(e.path()).value_or("<unreadable>");
  return m;
}

void checkSignatures(std::string_view program, std::string_view fuzzVersion, std::string_view fuzzSignature,
                     const Keys& keys, unsigned flags) {
  // Any bytes as a signature file.
  if (const auto parsed = up::parseReleaseSignature(fuzzSignature)) {
    check(fuzzSignature.size() == up::kSignatureFileBytes && up::isValidVersion(parsed->version) &&
              parsed->signature.size() == up::kSignatureBytes,
          "a signature file is a version and a signature");
    (void)up::verifyRelease(parsed->version, program, parsed->signature, keys.pair.publicKeyHex);
  }
  (void)up::verifyRelease(fuzzVersion, program, fuzzSignature, fuzzVersion);  // any text as the key
  // A release signed as one version verifies as that version only, and
  // piece by piece as it does whole.
  const std::string version = up::isValidVersion(fuzzVersion) ? std::string(fuzzVersion) : "20991231";
  const auto file = up::signRelease(version, program, keys.pair.secretKeyHex);
  check(file.has_value(), "signing a release");
  const auto parsed = up::parseReleaseSignature(*file);
  check(parsed && parsed->version == version, "a signature file names its version");
  check(up::verifyRelease(version, program, parsed->signature, keys.pair.publicKeyHex), "a release verifies");
  check(!up::verifyRelease(version == "20991231" ? "20991230" : "20991231", program, parsed->signature,
                           keys.pair.publicKeyHex),
        "a release does not verify as another version");
  up::ReleaseVerifier streamed(version);
  const std::size_t piece = 1 + flags % 7;
  for (std::size_t at = 0; at < program.size(); at += piece) streamed.add(program.substr(at, piece));
  check(streamed.verify(parsed->signature, keys.pair.publicKeyHex), "a release verifies piece by piece");
  check(up::fromHex(up::toHex(program)) == std::string(program), "hex round trip");
}

void checkSwap(unsigned flags, unsigned failAt, std::string_view download, std::string_view fuzzVersion,
               std::string_view fuzzSignature) {
  static const Keys keys;
  checkSignatures(download, fuzzVersion, fuzzSignature, keys, flags);
  const std::string version = (flags & 2) ? std::string(fuzzVersion) : "20991231";
  const auto real = up::parseReleaseSignature(
      up::signRelease(up::isValidVersion(version) ? version : "20991231", download, keys.pair.secretKeyHex).value());
  const std::string signature = (flags & 1) ? real->signature : std::string(fuzzSignature);
  const bool acceptable =
      up::isValidVersion(version) && up::verifyRelease(version, download, signature, keys.pair.publicKeyHex);

  corvanta::fuzz::ScratchDir dir;
  const auto running = dir.path() / "Corvanta";
  check(corvanta::text::writeFileAtomically(running, "running"), "writing the running program");
  if (flags & 8) check(corvanta::text::writeFileAtomically(dir.path() / "Corvanta.bak", "older"), "an older backup");
  if (flags & 16) check(corvanta::text::writeFileAtomically(dir.path() / "Corvanta.bak.old", "oldest"), "a stray copy");
  check(corvanta::text::writeFileAtomically(dir.path() / up::kDownloadName, download), "writing the download");
  const auto before = contents(dir.path());

  FailingFiles files(static_cast<int>(failAt), flags & 32);
  const auto started = up::swapInUpdate(dir.path(), running, version, signature, keys.pair.publicKeyHex, files);
  const auto after = contents(dir.path());
  check(after.count("Corvanta") == 1, "the running program's name never goes missing");
  if (started) {
    check(acceptable, "only a signed download with a valid version is swapped in");
    check(*started == running, "the program to start has the running program's name");
    check(after.at("Corvanta") == std::string(download), "the new program is the download");
    check(after.at("Corvanta.bak") == "running", "the old program is the backup");
    check(after.count(std::string(up::kDownloadName)) == 0, "the download moved");
    struct stat st {};
    check(::stat(running.c_str(), &st) == 0 && (st.st_mode & S_IXUSR), "the new program can run");
  } else {
    check(!acceptable || failAt != 0, "a signed download with a valid version is swapped in");
    check(after == before, "a swap that fails puts every file back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  corvanta::fuzz::Parts in(data, size);
  const unsigned flags = in.flags();
  const unsigned failAt = flags >> 6 ? in.flags() % 8 : 0;  // which file operation fails
  const std::string_view body = in.next();
  const std::string_view download = in.next();
  const std::string_view version = in.next();
  const std::string_view signature = in.next();
  checkVersionFile(body);
  (void)up::splitChanges(body);
  if (flags & 4) checkSwap(flags, failAt, download, version, signature);
  return 0;
}
