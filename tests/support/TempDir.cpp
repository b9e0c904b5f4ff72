/*
 * Makes a uniquely named folder under the system temp directory and removes it, with its contents,
 * on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace corvanta::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "corvanta-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX suffix in place, so the path is read back from tmpl.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace corvanta::testing
