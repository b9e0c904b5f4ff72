// Signing releases for the online update: make a key pair, sign a program as
// the version it is released as, check a signature.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/Command.h"
#include "text/Files.h"
#include "update/Signature.h"
#include "update/Update.h"

namespace corvanta::cli {
namespace {

constexpr const char* kDefaultKeyFile = "corvanta-update.key";
// A key file holds one line of hex digits; a program is at most what the
// update accepts as a download.
constexpr std::size_t kMaxKeyFileBytes = 4096;
constexpr std::size_t kMaxProgramBytes = std::size_t{256} << 20;

// Takes "--name VALUE" out of args; gives `fallback` when absent.
bool takeOption(Args& args, std::string_view name, std::string& value, const std::string& fallback) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) {
    value = fallback;
    return true;
  }
  if (std::next(it) == args.end()) return false;
  value = *std::next(it);
  args.erase(it, it + 2);
  return true;
}

// The secret key file is created for its owner only and never replaces a file.
// Returns 0, or the errno of what went wrong (a file already there, a
// read-only or full disk, ...).
int writeNewSecretFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = 0;
  for (std::size_t done = 0; err == 0 && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else done += static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

int keygen(const Args& in) {
  Args args = in;
  std::string keyFile;
  if (!takeOption(args, "--key", keyFile, kDefaultKeyFile) || !args.empty()) {
    std::fprintf(stderr, "usage: corvanta-cli keygen [--key SECRETFILE]\n");
    return 2;
  }
  const auto pair = update::generateKeyPair();
  if (const int err = writeNewSecretFile(keyFile, pair.secretKeyHex + "\n"); err != 0) {
    std::fprintf(stderr, "corvanta-cli: cannot create %s: %s%s\n", keyFile.c_str(), std::strerror(err),
                 err == EEXIST ? " (a key file is never replaced)" : "");
    return 1;
  }
  std::printf("%s\n", pair.publicKeyHex.c_str());
  std::fprintf(stderr,
               "secret key written to %s (keep it private); build with\n"
               "  cmake -DCORVANTA_UPDATE_PUBLIC_KEY=%s ...\n",
               keyFile.c_str(), pair.publicKeyHex.c_str());
  return 0;
}

int signFile(const Args& in) {
  Args args = in;
  std::string keyFile, version;
  if (!takeOption(args, "--key", keyFile, kDefaultKeyFile) || !takeOption(args, "--version", version, "") ||
      args.size() != 1 || !update::isValidVersion(version)) {
    std::fprintf(stderr, "usage: corvanta-cli sign FILE --version YYYYMMDD [--key SECRETFILE]\n");
    return 2;
  }
  std::string secret, program, error;
  if (!readWholeFile(keyFile, secret, error, kMaxKeyFileBytes)) {
    std::fprintf(stderr, "corvanta-cli: the secret key: %s\n", error.c_str());
    return 1;
  }
  if (!readWholeFile(args[0], program, error, kMaxProgramBytes)) {
    std::fprintf(stderr, "corvanta-cli: %s\n", error.c_str());
    return 1;
  }
  const auto signature = update::signRelease(version, program, secret);
  if (!signature) {
    std::fprintf(stderr, "corvanta-cli: %s holds no valid secret key\n", keyFile.c_str());
    return 1;
  }
  const std::string sigFile = args[0] + ".sig";
  if (!text::writeFileAtomically(sigFile, *signature)) {
    std::fprintf(stderr, "corvanta-cli: cannot write %s\n", sigFile.c_str());
    return 1;
  }
  std::printf("%s\n", sigFile.c_str());
  return 0;
}

int verifyFile(const Args& in) {
  Args args = in;
  std::string publicKey, version;
  if (!takeOption(args, "--public-key", publicKey, std::string(update::trustedPublicKey())) ||
      !takeOption(args, "--version", version, "") || args.size() != 1) {
    std::fprintf(stderr, "usage: corvanta-cli verify FILE [--version YYYYMMDD] [--public-key HEX]\n");
    return 2;
  }
  std::string sigBytes, error;
  const auto signatureFile = readWholeFile(args[0] + ".sig", sigBytes, error, kMaxKeyFileBytes)
                                 ? std::optional<std::string>(sigBytes)
                                 : std::nullopt;
  const auto signature = signatureFile ? update::parseReleaseSignature(*signatureFile) : std::nullopt;
  if (!text::fileExists(args[0]) || !signatureFile) {
    std::fprintf(stderr, "corvanta-cli: cannot read %s or its .sig\n", args[0].c_str());
    return 1;
  }
  if (!signature) {
    std::printf("signature BAD (not a release signature file)\n");
    return 1;
  }
  if (!version.empty() && version != signature->version) {
    std::printf("signature BAD (signed for version %s, not %s)\n", signature->version.c_str(), version.c_str());
    return 1;
  }
  const bool ok = update::verifyReleaseFile(args[0], signature->version, signature->signature, publicKey);
  if (ok)
    std::printf("signature ok for version %s\n", signature->version.c_str());
  else
    std::printf("signature BAD\n");
  return ok ? 0 : 1;
}

}  // namespace

CORVANTA_CLI_COMMAND("keygen", "keygen [--key SECRETFILE]  new update-signing key pair; prints the public key", keygen);
CORVANTA_CLI_COMMAND("sign", "sign FILE --version YYYYMMDD [--key SECRETFILE]  writes FILE.sig, the release's signature",
                     signFile);
CORVANTA_CLI_COMMAND("verify",
                     "verify FILE [--version YYYYMMDD] [--public-key HEX]  checks FILE.sig (default: the built-in key)",
                     verifyFile);

}  // namespace corvanta::cli
