// Text of exactly N characters: assigning a shorter text pads it with blanks on the
// right, a longer one is cut to N. A fresh value holds N blanks.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/basic/types.h"

namespace tw {

template <std::size_t N>
class FixedString {
 public:
  FixedString() : text_(N, ' ') {}
  FixedString(std::string_view s) { Assign(s); }  // NOLINT: implicit like the runtime's assignment
  FixedString& operator=(std::string_view s) { Assign(s); return *this; }
  FixedString& operator=(const String& s) { Assign(s); return *this; }
  FixedString& operator=(const char* s) { Assign(s); return *this; }

  const String& str() const { return text_; }
  operator const String&() const { return text_; }  // NOLINT: reads like a String
  static constexpr std::size_t size() { return N; }

  friend bool operator==(const FixedString& a, const FixedString& b) { return a.text_ == b.text_; }
  friend bool operator==(const FixedString& a, std::string_view b) { return a.text_ == b; }

 private:
  void Assign(std::string_view s) {
    text_.assign(s.substr(0, N));
    text_.resize(N, ' ');
  }
  String text_;
};

}  // namespace tw
