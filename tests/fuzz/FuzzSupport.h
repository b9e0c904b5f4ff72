#pragma once
// Shared pieces of the fuzz harnesses: the entry point's declaration, a check
// that aborts (so libFuzzer and the replay tests both treat a broken property
// as a crash), splitting one input into several parts, and a temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace corvanta::fuzz {

// Aborts with `what` when `ok` is false. A harness never returns quietly from
// a broken property: the input that broke it is the finding.
inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Reads an input as a flag byte followed by parts cut at the byte 0x1E (the
// ASCII record separator), so seeds stay readable and editable as text.
class Parts {
 public:
  Parts(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  // The first byte (0 when the input is empty); call before any part.
  unsigned flags() {
    if (rest_.empty()) return 0;
    const auto f = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return f;
  }
  // The text up to the next separator; the last part takes the rest.
  std::string_view next() {
    const auto cut = rest_.find('\x1e');
    const std::string_view part = rest_.substr(0, cut);
    rest_ = cut == std::string_view::npos ? std::string_view() : rest_.substr(cut + 1);
    return part;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// A fresh folder under the system's temporary folder, removed with its
// contents when it goes away.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace corvanta::fuzz
