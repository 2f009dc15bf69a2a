// The FNV-1a fingerprint of a text. The whole-output tests turn what a builder or writer
// produced into one text, pin it by this fingerprint, and print the text when it differs.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw::testsupport {

inline std::uint64_t TextDigest(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace tw::testsupport
