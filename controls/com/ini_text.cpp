/*
 * Compares, trims and splits INI text; the trimming and splitting return views into the caller's
 * text, which must outlive them.
 */
#include "controls/com/ini_text.h"

#include <cctype>

namespace tw::com::ini {

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view TrimView(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

bool SplitKeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  // The first "=" divides the line, so a value may hold more of them: "a = b=c" gives "a" and
  // "b=c".
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimView(line.substr(0, eq));
  value = TrimView(line.substr(eq + 1));
  return !key.empty();
}

}  // namespace tw::com::ini
