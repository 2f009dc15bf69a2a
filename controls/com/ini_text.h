// What the model's two INI-style files (a control's profile and the control registry)
// share in reading their text: names compared without regard to case, keys and values
// trimmed of blanks, and the lines walked with their numbers, empty lines and ";" comments
// passed over.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tw::com::ini {

// Equal but for the case of ASCII letters.
bool SameText(const std::string& a, const std::string& b);
// Without leading blanks and tabs, nor trailing blanks, tabs and carriage returns.
std::string_view TrimView(std::string_view s);
inline std::string Trim(const std::string& s) { return std::string(TrimView(s)); }
// The key and the value of a "key=value" line, each trimmed; false when the line has no "="
// or its key is empty once trimmed ("=5", or "\r=5" in a file of bare line feeds), which
// would be written back as a line no reader takes.
bool SplitKeyValue(std::string_view line, std::string_view& key, std::string_view& value);

// Calls fn(line, lineNo) for every line of `text` (split at "\n", trimmed, numbered from 1)
// that is neither empty nor a ";" comment; the line is a view into `text`.
template <class Fn>
void ForEachLineView(std::string_view text, Fn&& fn) {
  size_t start = 0, lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimView(text.substr(start, end - start));
    start = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == ';') continue;
    fn(line, lineNo);
  }
}

// ForEachLineView with each line as a string of its own.
template <class Fn>
void ForEachLine(const std::string& text, Fn&& fn) {
  ForEachLineView(text, [&](std::string_view line, size_t lineNo) { fn(std::string(line), lineNo); });
}

}  // namespace tw::com::ini
