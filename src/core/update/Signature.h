#pragma once
// Ed25519 signatures of released programs (libsodium). The maker signs each
// release with the secret key; the program only starts a download whose
// detached signature verifies against the public key it was built with.
//
// A release signature covers the version the program is released as followed
// by the program's bytes, so a build signed as one version cannot be offered
// as another (an older build as a newer one). It is Ed25519ph (Ed25519 over
// the SHA-512 of that message), so a download is checked as it streams in and
// never has to be held in memory whole. The signature file holds the version
// in clear (eight ASCII digits) followed by the 64 signature bytes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::update {

inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSecretKeyBytes = 64;

struct KeyPair {
  std::string publicKeyHex;  // 64 hex digits
  std::string secretKeyHex;  // 128 hex digits
};

// The public key the program trusts, fixed when it is built.
std::string_view trustedPublicKey();

KeyPair generateKeyPair();

// A signature file: the version it was signed for and the signature bytes.
struct ReleaseSignature {
  std::string version;    // eight ASCII digits
  std::string signature;  // kSignatureBytes raw bytes
};
inline constexpr std::size_t kSignatureFileBytes = 8 + kSignatureBytes;

// The signature file of `program` released as `version`, or nothing for a bad
// key or a version that is not eight digits.
std::optional<std::string> signRelease(std::string_view version, std::string_view program,
                                       std::string_view secretKeyHex);
// A signature file's parts; nothing unless it is exactly a version and a signature.
std::optional<ReleaseSignature> parseReleaseSignature(std::string_view file);

// Checks a program released as `version`, its bytes given piece by piece.
class ReleaseVerifier {
 public:
  explicit ReleaseVerifier(std::string_view version);
  ~ReleaseVerifier();
  ReleaseVerifier(const ReleaseVerifier&) = delete;
  ReleaseVerifier& operator=(const ReleaseVerifier&) = delete;
  void add(std::string_view bytes);
  // Whether `signature` (64 raw bytes) signs the version and every byte added,
  // under `publicKeyHex`. A malformed key or signature never verifies. Call once.
  bool verify(std::string_view signature, std::string_view publicKeyHex);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole program at once.
bool verifyRelease(std::string_view version, std::string_view program, std::string_view signature,
                   std::string_view publicKeyHex);

std::string toHex(std::string_view bytes);
// Hex digits (either case, blanks and line breaks around them ignored) to bytes.
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace corvanta::update
