#pragma once
// Corvanta.ini: an INI profile in GBK with CR LF line ends.
//
// Reading a missing file, section or key gives the empty text; at most 10239
// bytes of a value are seen. Section and key names match with ASCII letters
// compared without regard to case and blanks around names and values ignored.
// Writing a key creates the file and the section when needed and replaces only
// that key's line; the file is rewritten whole through a temporary file. A
// value is kept to its first line, and a file that exists but cannot be read
// is never rewritten.
// All names and values are GBK bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::settings {

inline constexpr std::size_t kMaxValueBytes = 10239;

class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  bool exists() const;

  std::string readSetting(std::string_view section, std::string_view key) const;
  // Returns false when the file could not be written.
  bool writeSetting(std::string_view section, std::string_view key, std::string_view value) const;
  // Several keys at once: the file is read once, every entry put in, and the
  // result written once, so the file holds either all of them or none.
  struct Entry {
    std::string section, key, value;  // GBK
  };
  bool writeSettings(const std::vector<Entry>& entries) const;

  // Convenience forms over the two operations above (names given in UTF-8).
  std::string read(std::string_view sectionUtf8, std::string_view keyUtf8) const;
  bool write(std::string_view sectionUtf8, std::string_view keyUtf8, std::string_view valueGbk) const;
  // Booleans are "真"/"假"; only exactly "真" is true.
  bool readBool(std::string_view sectionUtf8, std::string_view keyUtf8) const;
  bool writeBool(std::string_view sectionUtf8, std::string_view keyUtf8, bool value) const;
  // The leading decimal number of the value; empty or non-numeric text gives 0.
  long long readNumber(std::string_view sectionUtf8, std::string_view keyUtf8) const;
  // A number that must lie in min..max: a missing value, one without digits
  // or one out of range reads as `fallback`.
  long long readNumberIn(std::string_view sectionUtf8, std::string_view keyUtf8, long long min, long long max,
                         long long fallback) const;
  // A colour (R + 256 G + 65536 B, 0..16777215); anything else reads as `fallback`.
  std::uint32_t readColour(std::string_view sectionUtf8, std::string_view keyUtf8, std::uint32_t fallback) const;

 private:
  std::filesystem::path path_;
};

// "真" / "假" in GBK.
const std::string& trueText();
const std::string& falseText();
long long leadingNumber(std::string_view text);

}  // namespace corvanta::settings
