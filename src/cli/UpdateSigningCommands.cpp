// Signing releases for the online update: make a key pair, sign a program,
// check a signature.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cli/Command.h"
#include "text/Files.h"
#include "update/Signature.h"

namespace corvanta::cli {
namespace {

constexpr const char* kDefaultKeyFile = "corvanta-update.key";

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
bool writeNewSecretFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

int keygen(const Args& in) {
  Args args = in;
  std::string keyFile;
  if (!takeOption(args, "--key", keyFile, kDefaultKeyFile) || !args.empty()) {
    std::fprintf(stderr, "usage: corvanta-cli keygen [--key SECRETFILE]\n");
    return 2;
  }
  const auto pair = update::generateKeyPair();
  if (!writeNewSecretFile(keyFile, pair.secretKeyHex + "\n")) {
    std::fprintf(stderr, "corvanta-cli: cannot create %s (it must not exist yet)\n", keyFile.c_str());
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
  std::string keyFile;
  if (!takeOption(args, "--key", keyFile, kDefaultKeyFile) || args.size() != 1) {
    std::fprintf(stderr, "usage: corvanta-cli sign FILE [--key SECRETFILE]\n");
    return 2;
  }
  const auto secret = text::readFile(keyFile);
  if (!secret) {
    std::fprintf(stderr, "corvanta-cli: cannot read the secret key %s\n", keyFile.c_str());
    return 1;
  }
  const auto program = text::readFile(args[0]);
  if (!program) {
    std::fprintf(stderr, "corvanta-cli: cannot read %s\n", args[0].c_str());
    return 1;
  }
  const auto signature = update::sign(*program, *secret);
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
  std::string publicKey;
  if (!takeOption(args, "--public-key", publicKey, std::string(update::trustedPublicKey())) || args.size() != 1) {
    std::fprintf(stderr, "usage: corvanta-cli verify FILE [--public-key HEX]\n");
    return 2;
  }
  const auto program = text::readFile(args[0]);
  const auto signature = text::readFile(args[0] + ".sig");
  if (!program || !signature) {
    std::fprintf(stderr, "corvanta-cli: cannot read %s or its .sig\n", args[0].c_str());
    return 1;
  }
  const bool ok = update::verify(*program, *signature, publicKey);
  std::printf("%s\n", ok ? "signature ok" : "signature BAD");
  return ok ? 0 : 1;
}

}  // namespace

CORVANTA_CLI_COMMAND("keygen", "keygen [--key SECRETFILE]  new update-signing key pair; prints the public key", keygen);
CORVANTA_CLI_COMMAND("sign", "sign FILE [--key SECRETFILE] writes FILE.sig, the release's signature", signFile);
CORVANTA_CLI_COMMAND("verify", "verify FILE [--public-key HEX] checks FILE.sig (default: the built-in key)", verifyFile);

}  // namespace corvanta::cli
