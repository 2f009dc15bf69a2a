// A tiny generator of Excel 97-2003 workbooks (BIFF8 records in an OLE2 compound file),
// enough to test the .xls reader with files whose content the test controls.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tw::testing {

// One cell to write. Which of number and text counts depends on kind; the writer ignores the other
// one.
struct Biff8Cell {
  enum Kind { kNumber, kText, kWideText, kDate } kind;
  int row, col;          // from 0
  double number = 0;     // kNumber, kDate (date serial)
  // For kWideText this must hold whole two-byte units, since the character count written is size()
  // / 2.
  std::string text;      // kText: Latin-1 bytes; kWideText: UTF-16LE bytes
};

struct Biff8Sheet {
  std::string name;  // Latin-1
  std::vector<Biff8Cell> cells;
};

class Biff8Writer {
 public:
  // Builds the workbook stream in one pass, globals first, then one substream per sheet in the
  // given order, and wraps it with Compound. Cell records refer to formats and shared strings by
  // position, so the order of the XF and string writes matters.
  static std::string Workbook(const std::vector<Biff8Sheet>& sheets) {
    // Globals first with placeholder sheet offsets, then the sheets; then patch.
    std::string stream;
    Bof(stream, 0x0005);
    Record(stream, 0x0042, U16(1200));       // CODEPAGE: UTF-16
    Record(stream, 0x0022, U16(0));          // DATEMODE: 1900
    for (int i = 0; i < 5; ++i) Record(stream, 0x0031, Font());
    // XF 0..15 style records, 16 the general cell format, 17 a date cell format.
    for (int i = 0; i < 16; ++i) Record(stream, 0x00E0, Xf(0, true));
    // The sixteen records before this one take indexes 0 to 15, so this is 16 and the next is 17,
    // the numbers the cell records below use.
    Record(stream, 0x00E0, Xf(0, false));
    // Format 14 is a built-in date format. A date cell differs from a number cell only in pointing
    // to this XF.
    Record(stream, 0x00E0, Xf(14, false));
    std::vector<size_t> offset_at;
    for (const auto& s : sheets) {
      std::string body = U32(0) + std::string(1, '\0') + std::string(1, '\0') +
                         std::string(1, static_cast<char>(s.name.size())) + std::string(1, '\0') + s.name;
      // The body starts with the four-byte sheet position, and Record puts a four-byte type and
      // length before it, so size() + 4 is where the position will lie.
      offset_at.push_back(stream.size() + 4);
      Record(stream, 0x0085, body);
    }
    // Shared strings: every kText cell's text.
    std::vector<std::string> sst;
    for (const auto& s : sheets)
      for (const auto& c : s.cells)
        if (c.kind == Biff8Cell::kText) sst.push_back(c.text);
    // The two counts are total uses and unique strings. Duplicates are not merged, so both equal
    // the number of kText cells.
    std::string sst_body = U32(static_cast<uint32_t>(sst.size())) + U32(static_cast<uint32_t>(sst.size()));
    for (const auto& t : sst) sst_body += U16(static_cast<uint16_t>(t.size())) + std::string(1, '\0') + t;
    Record(stream, 0x00FC, sst_body);
    Record(stream, 0x000A, "");

    // Runs on across sheets and is never reset. It matches the table because both loops visit
    // sheets and cells in the same order.
    uint32_t sst_index = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
      std::string pos = U32(static_cast<uint32_t>(stream.size()));
      // The position is that of the sheet's BOF, counted from the start of the stream. It must be
      // taken before Bof appends anything.
      std::memcpy(&stream[offset_at[i]], pos.data(), 4);
      Bof(stream, 0x0010);
      // Limits are one past the last used row and column: a single cell at row 2, column 3 gives 3
      // and 4. An empty sheet gives 0 and 0.
      int rows = 0, cols = 0;
      for (const auto& c : sheets[i].cells) {
        rows = std::max(rows, c.row + 1);
        cols = std::max(cols, c.col + 1);
      }
      Record(stream, 0x0200, U32(0) + U32(static_cast<uint32_t>(rows)) + U16(0) +
                                 U16(static_cast<uint16_t>(cols)) + U16(0));
      for (const auto& c : sheets[i].cells) {
        std::string rc = U16(static_cast<uint16_t>(c.row)) + U16(static_cast<uint16_t>(c.col));
        switch (c.kind) {
          case Biff8Cell::kNumber: Record(stream, 0x0203, rc + U16(16) + F64(c.number)); break;
          case Biff8Cell::kDate: Record(stream, 0x0203, rc + U16(17) + F64(c.number)); break;
          case Biff8Cell::kText: Record(stream, 0x00FD, rc + U16(16) + U32(sst_index++)); break;
          case Biff8Cell::kWideText:
            // The count is in characters, not bytes, and the flag byte 1 marks them as two bytes
            // wide.
            Record(stream, 0x0204, rc + U16(16) + U16(static_cast<uint16_t>(c.text.size() / 2)) +
                                       std::string(1, '\1') + c.text);
            break;
        }
      }
      Record(stream, 0x000A, "");
    }
    return Compound(stream);
  }

  // An OLE2 container holding one stream named "Workbook" (padded into regular sectors).
  static std::string Compound(std::string stream) {
    const size_t kSector = 512;
    if (stream.size() < 4096) stream.resize(4096, '\0');  // regular (not mini) stream
    // Taken after the padding to 4096 but before rounding up to a sector: 5000 bytes fill 10
    // sectors (5120), yet the directory records 5000.
    size_t stream_size = stream.size();
    size_t data_sectors = (stream.size() + kSector - 1) / kSector;
    stream.resize(data_sectors * kSector, '\0');
    // Sector 0: FAT; 1..data_sectors: stream; then the directory.
    size_t dir_sector = 1 + data_sectors;
    // A single FAT sector has 128 entries. The FAT itself and the directory take two, so the
    // stream may fill at most 126 sectors, or 64,512 bytes.
    std::vector<uint32_t> fat(kSector / 4, 0xFFFFFFFF);
    fat[0] = 0xFFFFFFFD;
    // Each entry names the next sector and the last ends the chain. A 4096-byte stream uses
    // sectors 1 to 8, so fat[1] is 2, fat[8] is the end mark and the directory is sector 9.
    for (size_t i = 1; i <= data_sectors; ++i) fat[i] = i == data_sectors ? 0xFFFFFFFE : static_cast<uint32_t>(i + 1);
    fat[dir_sector] = 0xFFFFFFFE;

    std::string header(kSector, '\0');
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(&header[0], sig, 8);
    Put16(header, 24, 0x003E);
    Put16(header, 26, 0x0003);
    Put16(header, 28, 0xFFFE);
    Put16(header, 30, 9);
    Put16(header, 32, 6);
    Put32(header, 44, 1);                                   // FAT sectors
    Put32(header, 48, static_cast<uint32_t>(dir_sector));   // first directory sector
    Put32(header, 56, 4096);                                // mini stream cutoff
    Put32(header, 60, 0xFFFFFFFE);                          // no mini FAT
    Put32(header, 68, 0xFFFFFFFE);                          // no DIFAT sectors
    // The first slot says the FAT is in sector 0, which begins right after the 512-byte header;
    // the other 108 are free.
    for (int i = 0; i < 109; ++i) Put32(header, 76 + 4 * i, i == 0 ? 0u : 0xFFFFFFFF);

    std::string fat_sector(kSector, '\0');
    for (size_t i = 0; i < fat.size(); ++i) Put32(fat_sector, 4 * i, fat[i]);

    std::string dir(kSector, '\0');
    DirEntry(dir, 0, "Root Entry", 5, 1, 0xFFFFFFFE, 0);
    DirEntry(dir, 1, "Workbook", 2, 0xFFFFFFFF, 1, static_cast<uint32_t>(stream_size));
    // A directory sector holds four 128-byte entries. The two unused ones stay zero except for
    // their sibling and child links, where 0 would mean entry 0.
    for (int e = 2; e < 4; ++e) {
      Put32(dir, 128 * e + 68, 0xFFFFFFFF);
      Put32(dir, 128 * e + 72, 0xFFFFFFFF);
      Put32(dir, 128 * e + 76, 0xFFFFFFFF);
    }
    return header + fat_sector + stream + dir;
  }

 private:
  static std::string U16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
  static std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16)); }
  static std::string F64(double d) {
    std::string s(8, '\0');
    // Copies the host's byte order, so the result is the little-endian form BIFF needs only on a
    // little-endian host.
    std::memcpy(&s[0], &d, 8);
    return s;
  }
  // Overwrites bytes in place and never grows the string, so at + 2 must lie within it.
  static void Put16(std::string& s, size_t at, uint16_t v) { std::memcpy(&s[at], U16(v).data(), 2); }
  static void Put32(std::string& s, size_t at, uint32_t v) { std::memcpy(&s[at], U32(v).data(), 4); }
  static void Record(std::string& out, uint16_t type, const std::string& body) {
    // The length field is 16 bits and a body is never split into continuation records, so bodies
    // must stay short.
    out += U16(type) + U16(static_cast<uint16_t>(body.size())) + body;
  }
  static void Bof(std::string& out, uint16_t kind) {
    Record(out, 0x0809, U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6));
  }
  static std::string Font() {
    // height 200 (10 pt), no attributes, colour automatic, normal weight, "Arial".
    return U16(200) + U16(0) + U16(0x7FFF) + U16(400) + U16(0) + std::string(1, '\0') + std::string(1, '\0') +
           std::string(1, '\0') + std::string(1, '\0') + std::string(1, '\5') + std::string(1, '\0') + "Arial";
  }
  static std::string Xf(uint16_t format, bool style) {
    std::string body = U16(0) + U16(format) + U16(style ? 0xFFF5 : 0x0001) + std::string(14, '\0');
    return body;
  }
  static void DirEntry(std::string& dir, int index, const std::string& name, uint8_t type, uint32_t child,
                       uint32_t start, uint32_t size) {
    size_t base = 128 * static_cast<size_t>(index);
    for (size_t i = 0; i < name.size(); ++i) dir[base + 2 * i] = name[i];
    // The length is in bytes and includes the two-byte terminator: "Workbook" gives (8 + 1) * 2 =
    // 18.
    Put16(dir, base + 64, static_cast<uint16_t>((name.size() + 1) * 2));
    dir[base + 66] = static_cast<char>(type);
    dir[base + 67] = 1;  // black
    Put32(dir, base + 68, 0xFFFFFFFF);
    Put32(dir, base + 72, 0xFFFFFFFF);
    Put32(dir, base + 76, child);
    Put32(dir, base + 116, start);
    Put32(dir, base + 120, size);
  }
};

}  // namespace tw::testing
