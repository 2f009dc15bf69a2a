// The meter's stored defaults: the profile file "IniFile" (no extension) in the user's
// configuration folder, section "IniSection". The property page writes it ("Save
// Default") and deletes the section ("Reset Default"); a new meter starts from it.
//
// Reads follow the profile functions: an integer key reads as its leading number (0 when
// the text has none), the default when the key is absent; a long key reads the first 19
// characters, a floating key the first 16, a text key the first 255. A file that cannot
// be read (missing, damaged, too large) gives every default. Writes replace the file
// atomically; a write that fails changes nothing and answers false.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "controls/com/profile_file.h"

namespace tw::brmeter {

// The keys of the defaults file.
namespace key {
inline constexpr const char* kWidth = "Width";
inline constexpr const char* kHeight = "Height";
inline constexpr const char* kMousePointer = "MousePointer";
inline constexpr const char* kShowPercent = "ShowPercent";
inline constexpr const char* kPercentValue = "PercentValue";
inline constexpr const char* kMinValue = "MinValue";
inline constexpr const char* kMaxValue = "MaxValue";
inline constexpr const char* kUserValue = "UserValue";
inline constexpr const char* kPercentMode = "PercentMode";
inline constexpr const char* kFillType = "FillType";
inline constexpr const char* kBorderEffect = "BorderEffect";
inline constexpr const char* kBorderColor = "BorderColor";
inline constexpr const char* kShadowColor = "ShadowColor";
inline constexpr const char* kBevelWidth = "BevelWidth";
inline constexpr const char* kBorderStyle = "BorderStyle";
inline constexpr const char* kBackColor = "BackColor";
inline constexpr const char* kForeColor = "ForeColor";
inline constexpr const char* kFontName = "FontName";
inline constexpr const char* kFontSize = "FontSize";
inline constexpr const char* kFontBold = "FontBold";
inline constexpr const char* kFontItalic = "FontItalic";
inline constexpr const char* kFontUnderline = "FontUnderline";
inline constexpr const char* kFontStrikethrough = "FontStrikethrough";
inline constexpr const char* kToolTip = "ToolTip";
inline constexpr const char* kEnabled = "Enabled";
inline constexpr const char* kFontStrikeThru = "FontStrikeThru";  // the key Save Default writes
}  // namespace key

// The face name of a new meter when the file names none.
inline constexpr const char* kDefaultFontName = "MS Sans Serif";

class IniDefaults {
 public:
  explicit IniDefaults(std::string fileName = "IniFile", std::string section = "IniSection");

  std::string Path() const;
  const std::string& Section() const { return section_; }
  // Reads the file again (reads answer from what was read last).
  void Reload();

  int ReadInt(const char* key, int def) const;
  long ReadLong(const char* key, long def) const;
  double ReadDouble(const char* key, float def) const;
  // The key's text into value when there is some; the number of characters (0: untouched).
  size_t ReadString(const char* key, std::string& value) const;

  bool WriteInt(const char* key, long value);
  bool WriteFloat(const char* key, float value);
  bool WriteString(const char* key, const std::string& value);
  // Several keys' texts (as the writes above make them) in one replacement of the file.
  bool WriteAll(std::initializer_list<std::pair<const char*, std::string>> entries);
  // Deletes the section with all its keys; false when the file cannot be written.
  bool ClearSection();

  // A float as the defaults file holds it: at most 7 significant digits, a whole number
  // with a point after it ("8.").
  static std::string FloatText(float value);

 private:
  bool Raw(const char* key, std::string* text) const;
  bool Save();

  std::string fileName_;
  std::string section_;
  com::ProfileFile file_;
};

}  // namespace tw::brmeter
