/*
 * Signs and verifies releases with libsodium's multi-part Ed25519 interface, hashing the
 * eight-digit version first and the program bytes after it. ReleaseVerifier keeps the hash state
 * between add calls and finishes it once in verify, and verifyRelease feeds it a whole program at
 * once. signRelease builds the same message in one go and returns the version followed by the
 * signature, which parseReleaseSignature splits apart again. Keys travel as hex, converted by
 * toHex and fromHex.
 */
#include "update/Signature.h"

#include <sodium.h>

#include <cctype>
#include <mutex>
#include <stdexcept>

#include "update/Update.h"

#ifndef CORVANTA_UPDATE_PUBLIC_KEY
#define CORVANTA_UPDATE_PUBLIC_KEY ""
#endif

namespace corvanta::update {
namespace {

// If sodium_init fails, the exception leaves the once_flag unset, so the next caller tries again.
void initSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  });
}

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::string_view trustedPublicKey() { return CORVANTA_UPDATE_PUBLIC_KEY; }

// The high nibble comes first: the byte 0xAB becomes "ab".
std::string toHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// An odd digit count or any non-hex character between the trimmed ends gives nothing. For example,
// " 0A " gives the byte 10, and "0A1" gives nothing.
std::optional<std::string> fromHex(std::string_view hex) {
  while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.front()))) hex.remove_prefix(1);
  while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) hex.remove_suffix(1);
  if (hex.size() % 2 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

KeyPair generateKeyPair() {
  initSodium();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  KeyPair pair{toHex({reinterpret_cast<char*>(pk), sizeof pk}), toHex({reinterpret_cast<char*>(sk), sizeof sk})};
  sodium_memzero(sk, sizeof sk);
  return pair;
}

struct ReleaseVerifier::State {
  crypto_sign_state sha;
};

// Adding the version before any program bytes reproduces the order signRelease hashes in, so a
// signature made for one version fails under another.
ReleaseVerifier::ReleaseVerifier(std::string_view version) : state_(std::make_unique<State>()) {
  initSodium();
  crypto_sign_init(&state_->sha);
  add(version);
}

// Wipes the hash state before unique_ptr frees it.
ReleaseVerifier::~ReleaseVerifier() { sodium_memzero(state_.get(), sizeof(State)); }

void ReleaseVerifier::add(std::string_view bytes) { crypto_sign_update(&state_->sha, bytesOf(bytes), bytes.size()); }

bool ReleaseVerifier::verify(std::string_view signature, std::string_view publicKeyHex) {
  static_assert(kSignatureBytes == crypto_sign_BYTES && kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES &&
                kSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
  const auto pk = fromHex(publicKeyHex);
  // The length checks come first, so libsodium is only given a 32-byte key and a 64-byte
  // signature.
  if (!pk || pk->size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) return false;
  // crypto_sign_final_verify takes a non-const pointer, which is why a writable copy is made.
  std::string sig(signature);
  return crypto_sign_final_verify(&state_->sha, reinterpret_cast<unsigned char*>(sig.data()), bytesOf(*pk)) == 0;
}

bool verifyRelease(std::string_view version, std::string_view program, std::string_view signature,
                   std::string_view publicKeyHex) {
  ReleaseVerifier verifier(version);
  verifier.add(program);
  return verifier.verify(signature, publicKeyHex);
}

std::optional<std::string> signRelease(std::string_view version, std::string_view program,
                                       std::string_view secretKeyHex) {
  initSodium();
  auto sk = fromHex(secretKeyHex);
  // The version is checked here, so every file signRelease makes is accepted by
  // parseReleaseSignature.
  if (!isValidVersion(version) || !sk || sk->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
  crypto_sign_state sha;
  crypto_sign_init(&sha);
  crypto_sign_update(&sha, bytesOf(version), version.size());
  crypto_sign_update(&sha, bytesOf(program), program.size());
  std::string signature(crypto_sign_BYTES, '\0');
  crypto_sign_final_create(&sha, reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytesOf(*sk));
  sodium_memzero(sk->data(), sk->size());
  // Eight version bytes plus 64 signature bytes make 72 bytes, which is kSignatureFileBytes.
  return std::string(version) + signature;
}

std::optional<ReleaseSignature> parseReleaseSignature(std::string_view file) {
  // Only a file of exactly 72 bytes qualifies. Its first eight bytes must be digits, and the
  // remaining 64 are taken as the signature without further checks.
  if (file.size() != kSignatureFileBytes || !isValidVersion(file.substr(0, 8))) return std::nullopt;
  return ReleaseSignature{std::string(file.substr(0, 8)), std::string(file.substr(8))};
}

}  // namespace corvanta::update
