// The online update: the version file and its change list, the signature
// check and the swap that puts a download in place, in a temporary folder.
// Input: a flag byte, then the version file's body, the downloaded bytes, a
// version and a signature, cut at the byte 0x1E.
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "FuzzSupport.h"
#include "text/Files.h"
#include "update/Signature.h"
#include "update/Update.h"

namespace {

using corvanta::fuzz::check;
namespace up = corvanta::update;

void checkVersionFile(std::string_view body) {
  const auto offer = up::parseVersionFile(body);
  const std::string_view text = body.substr(0, body.find('\0'));
  const bool newer = text.size() >= 8 && up::isValidVersion(text.substr(0, 8)) && text.substr(0, 8) > up::kBuiltInVersion;
  check(offer.has_value() == newer, "an offer exactly for a newer eight-digit version");
  if (!offer) return;
  check(offer->version == text.substr(0, 8), "the offer names the file's version");
  // The items joined by "@" give the change list back.
  const std::string_view changes = text.size() > 10 ? text.substr(9, text.size() - 10) : std::string_view();
  std::string joined;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < offer->changes.size(); ++i) {
    check(offer->changes[i].find('@') == std::string::npos, "an item holds no @");
    joined += (i ? "@" : "") + offer->changes[i];
    shown += offer->changes[i].size() + 4;
  }
  if (!changes.empty() && changes.back() == '@') joined += '@';
  check(joined == changes, "the items are the whole change list");
  check(up::changeListText(offer->changes).size() == shown, "each item shown with a blank line");
  const std::string name = up::versionedExecutableName(offer->version);
  check(name.find('/') == std::string::npos && name.find("..") == std::string::npos, "the new name is a plain file name");
}

struct Keys {
  up::KeyPair pair = up::generateKeyPair();
};

void checkSwap(unsigned flags, std::string_view download, std::string_view fuzzVersion, std::string_view fuzzSignature) {
  static const Keys keys;
  const auto real = up::sign(download, keys.pair.secretKeyHex);
  check(real && real->size() == up::kSignatureBytes, "signing");
  check(up::verify(download, *real, keys.pair.publicKeyHex), "a signature verifies");
  const std::string signature = (flags & 1) ? *real : std::string(fuzzSignature);
  const std::string version = (flags & 2) ? std::string(fuzzVersion) : "20991231";
  const bool signedRight = up::verify(download, signature, keys.pair.publicKeyHex);
  check(signedRight == (signature == *real), "only the signature itself verifies");
  (void)up::verify(download, fuzzSignature, fuzzVersion);  // any text as the key
  check(up::fromHex(up::toHex(download)) == std::string(download), "hex round trip");

  corvanta::fuzz::ScratchDir dir;
  const auto running = dir.path() / "Corvanta.exe";
  const auto downloaded = dir.path() / up::kDownloadName;
  check(corvanta::text::writeFileAtomically(running, "running"), "writing the running program");
  check(corvanta::text::writeFileAtomically(downloaded, download), "writing the download");
  const auto started = up::swapInUpdate(dir.path(), running, version, signature, keys.pair.publicKeyHex);
  const bool expected = signedRight && up::isValidVersion(version);
  check(started.has_value() == expected, "a swap exactly for a signed download with a valid version");
  if (started) {
    check(*started == dir.path() / up::versionedExecutableName(version), "the new program's name");
    check(started->parent_path() == dir.path(), "the new program stays in the program folder");
    check(corvanta::text::readFile(*started) == std::string(download), "the new program is the download");
    struct stat st {};
    check(::stat(started->c_str(), &st) == 0 && (st.st_mode & S_IXUSR), "the new program can run");
    check(corvanta::text::readFile(dir.path() / "Corvanta.exe.bak") == std::string("running"), "the old program kept");
    check(!corvanta::text::fileExists(downloaded), "the download moved");
  } else {
    check(corvanta::text::readFile(downloaded) == std::string(download), "a refused download is left as it was");
    check(corvanta::text::readFile(running) == std::string("running"), "a refused swap keeps the program");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  corvanta::fuzz::Parts in(data, size);
  const unsigned flags = in.flags();
  const std::string_view body = in.next();
  const std::string_view download = in.next();
  const std::string_view version = in.next();
  const std::string_view signature = in.next();
  checkVersionFile(body);
  (void)up::splitChanges(body);
  if (flags & 4) checkSwap(flags, download, version, signature);
  return 0;
}
