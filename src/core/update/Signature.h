#pragma once
// Ed25519 signatures of released programs (libsodium). The maker signs each
// release with the secret key; the program only starts a download whose
// detached signature verifies against the public key it was built with.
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
// The detached signature (64 raw bytes) of `message`, or nothing for a bad key.
std::optional<std::string> sign(std::string_view message, std::string_view secretKeyHex);
// Whether `signature` (64 raw bytes) is a valid signature of `message` under
// `publicKeyHex`. A malformed key or signature never verifies.
bool verify(std::string_view message, std::string_view signature, std::string_view publicKeyHex);

std::string toHex(std::string_view bytes);
// Hex digits (either case, blanks and line breaks around them ignored) to bytes.
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace corvanta::update
