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

// A relative name, so it is taken in the current working directory.
constexpr const char* kDefaultKeyFile = "corvanta-update.key";
// A key file holds one line of hex digits; a program is at most what the
// update accepts as a download.
constexpr std::size_t kMaxKeyFileBytes = 4096;
// 256 MiB: 256 shifted left by 20 bits.
constexpr std::size_t kMaxProgramBytes = std::size_t{256} << 20;

const CommandInfo kKeygen{"keygen",
                          "usage: corvanta-cli keygen [--key SECRETFILE]\n"
                          "\n"
                          "Makes a new key pair for signing program updates: writes the secret key to\n"
                          "SECRETFILE (default corvanta-update.key, never replaced, readable by its\n"
                          "owner only) and prints the public key.\n"
                          "\n"
                          "  --key SECRETFILE  where the secret key goes\n"
                          "  -h, --help        this help\n"};
const CommandInfo kSign{"sign",
                        "usage: corvanta-cli sign FILE --version YYYYMMDD [--key SECRETFILE]\n"
                        "\n"
                        "Writes FILE.sig, the signature of FILE released as that version, and\n"
                        "prints its name.\n"
                        "\n"
                        "  --version YYYYMMDD  the version FILE is released as\n"
                        "  --key SECRETFILE    the secret key (default corvanta-update.key)\n"
                        "  -h, --help          this help\n"};
const CommandInfo kVerify{"verify",
                          "usage: corvanta-cli verify FILE [--version YYYYMMDD] [--public-key HEX]\n"
                          "\n"
                          "Checks FILE.sig against a public key; exit status 0 when it is good, 1\n"
                          "when not.\n"
                          "\n"
                          "  --version YYYYMMDD  the version FILE must be signed as\n"
                          "  --public-key HEX    the key (default: the one built into the program)\n"
                          "  -h, --help          this help\n"};

// The secret key file is created for its owner only and never replaces a file.
// Returns 0, or the errno of what went wrong (a file already there, a
// read-only or full disk, ...).
int writeNewSecretFile(const std::string& path, const std::string& text) {
  // O_EXCL makes an existing path fail with EEXIST instead of being overwritten. Mode 0600,
  // further narrowed by the umask, gives read and write to the owner only.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = 0;
  // write may store only part of the text, so the loop continues from done. A write interrupted by
  // a signal is retried, and any other error stops the loop with its errno.
  for (std::size_t done = 0; err == 0 && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else done += static_cast<std::size_t>(n);
  }
  // fsync puts the key on disk before success is reported and the public key printed. Its error is
  // kept only if no earlier one was.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  // On any error the file this call just created is removed, so no truncated secret key is left
  // behind.
  if (err != 0) ::unlink(path.c_str());
  return err;
}

int keygen(const Args& args) {
  std::string keyFile = kDefaultKeyFile;
  Options opts(kKeygen);
  opts.value("--key", keyFile, "SECRETFILE");
  if (auto code = opts.parse(args)) return *code;
  // The pair is made before the file is opened. When the file already exists, the new pair is
  // dropped and nothing is printed.
  const auto pair = update::generateKeyPair();
  if (const int err = writeNewSecretFile(keyFile, pair.secretKeyHex + "\n"); err != 0)
    return failure(kKeygen.name, "cannot create " + keyFile + ": " + std::strerror(err) +
                                     (err == EEXIST ? " (a key file is never replaced)" : ""));
  // Only the public key goes to standard output, so it can be captured by a script. The advice
  // goes to standard error.
  printOut("%s\n", pair.publicKeyHex.c_str());
  std::fprintf(stderr,
               "secret key written to %s (keep it private); build with\n"
               "  cmake -DCORVANTA_UPDATE_PUBLIC_KEY=%s ...\n",
               keyFile.c_str(), pair.publicKeyHex.c_str());
  return 0;
}

int signFile(const Args& args) {
  std::string keyFile = kDefaultKeyFile, version;
  Options opts(kSign);
  opts.value("--key", keyFile, "SECRETFILE").value("--version", version, "YYYYMMDD").operand("FILE");
  if (auto code = opts.parse(args)) return *code;
  // The version is checked before any file is read. An empty or malformed version is a usage
  // error.
  if (version.empty()) return usageError(kSign.name, "missing --version YYYYMMDD");
  if (!update::isValidVersion(version))
    return usageError(kSign.name, "--version needs a version as YYYYMMDD, not '" + version + "'");
  const std::string& file = opts.operands()[0];
  std::string secret, program, error;
  // The key file is read with the 4096-byte cap, and its error is prefixed so the user can tell it
  // from the program's.
  if (!readWholeFile(keyFile, secret, error, kMaxKeyFileBytes)) return failure(kSign.name, "the secret key: " + error);
  if (!readWholeFile(file, program, error, kMaxProgramBytes)) return failure(kSign.name, error);
  // signRelease returns no signature when the key text is not a valid secret key. That case is
  // reported against the key file.
  const auto signature = update::signRelease(version, program, secret);
  if (!signature) return failure(kSign.name, keyFile + " holds no valid secret key");
  // The signature file sits next to FILE with .sig appended, where verify looks for it.
  const std::string sigFile = file + ".sig";
  if (!text::writeFileAtomically(sigFile, *signature)) return failure(kSign.name, "cannot write " + sigFile);
  printOut("%s\n", sigFile.c_str());
  return 0;
}

int verifyFile(const Args& args) {
  // Starts with the built-in public key, and --public-key replaces it.
  std::string publicKey(update::trustedPublicKey()), version;
  Options opts(kVerify);
  opts.value("--public-key", publicKey, "HEX").value("--version", version, "YYYYMMDD").operand("FILE");
  if (auto code = opts.parse(args)) return *code;
  const std::string& file = opts.operands()[0];
  std::string sigBytes, error;
  // The .sig file is read with the same 4096-byte cap as a key file. A failed read is kept as no
  // value rather than reported at once.
  const auto signatureFile = readWholeFile(file + ".sig", sigBytes, error, kMaxKeyFileBytes)
                                 ? std::optional<std::string>(sigBytes)
                                 : std::nullopt;
  const auto signature = signatureFile ? update::parseReleaseSignature(*signatureFile) : std::nullopt;
  // A missing FILE or an unreadable .sig is a plain failure. Only after that is the signature's
  // content judged.
  if (!text::fileExists(file) || !signatureFile) return failure(kVerify.name, "cannot read " + file + " or its .sig");
  // A .sig that does not parse as a release signature counts as BAD, with exit status 1.
  if (!signature) {
    printOut("signature BAD (not a release signature file)\n");
    return 1;
  }
  // Without --version, any version the file was signed as is accepted. With it, a mismatch is BAD
  // before any cryptographic check.
  if (!version.empty() && version != signature->version) {
    printOut("signature BAD (signed for version %s, not %s)\n", signature->version.c_str(), version.c_str());
    return 1;
  }
  // FILE is checked against the version recorded in the signature, by its path, with the chosen
  // public key.
  const bool ok = update::verifyReleaseFile(file, signature->version, signature->signature, publicKey);
  if (ok) printOut("signature ok for version %s\n", signature->version.c_str());
  else printOut("signature BAD\n");
  return ok ? 0 : 1;
}

}  // namespace

// Registers the three signing commands with their one-line summaries.
CORVANTA_CLI_COMMAND(kKeygen, "a new update-signing key pair; prints the public key", keygen);
CORVANTA_CLI_COMMAND(kSign, "writes FILE.sig, the signature of a release", signFile);
CORVANTA_CLI_COMMAND(kVerify, "checks FILE.sig (default: the built-in public key)", verifyFile);

}  // namespace corvanta::cli
