// Builds the ZIP container of a workbook in memory (internal to gridio): parts of our own
// are deflated here, once each, with zlib; parts another writer already compressed are
// copied with their compressed bytes, never inflated and deflated again.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw::gridio_detail {

// One entry of an existing archive with its stored (compressed) bytes.
struct RawZipEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint16_t time = 0, date = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressed_size = 0, size = 0;
  std::string_view data;  // the compressed bytes, inside the archive's buffer
};

// The entries of a ZIP archive in central-directory order, each with its compressed bytes
// as stored (nothing is inflated). ZipProblem when the archive is damaged or uses ZIP64.
std::vector<RawZipEntry> RawZipEntries(const std::string& archive);

// The deflate level of our parts: level 1 is three to four times faster than the default
// level 6 on sheet XML and leaves the workbook about a quarter larger.
inline constexpr int kWorkbookDeflateLevel = 1;

class ZipBuilder {
 public:
  ZipBuilder();
  ~ZipBuilder();
  ZipBuilder(const ZipBuilder&) = delete;
  ZipBuilder& operator=(const ZipBuilder&) = delete;
  // A part deflated here, ready to be added.
  struct Deflated {
    RawZipEntry header;
    std::string bytes;  // the compressed bytes
  };
  // Deflates `data` (one pass) as the part `name`, for Add: a part can be deflated (and its
  // markup given back) before its place in the archive comes. ZipProblem when zlib fails.
  Deflated Deflate(const std::string& name, std::string_view data, int level = kWorkbookDeflateLevel);
  // Adds a part Deflate made.
  void Add(Deflated part);
  // Deflates `data` (one pass) and adds it under `name`. ZipProblem when zlib fails.
  void AddDeflated(const std::string& name, std::string_view data, int level = kWorkbookDeflateLevel);
  // Adds an entry of another archive with its compressed bytes unchanged.
  void AddRaw(const RawZipEntry& entry);
  // The whole archive: local headers with CRC and sizes (no data descriptors), the central
  // directory and its end record. ZipProblem when it would need ZIP64.
  std::string Finish();

 private:
  struct Entry {
    RawZipEntry header;
    std::string owned;  // compressed bytes of an entry deflated here
    bool raw = false;
  };
  std::vector<Entry> entries_;
  // The deflate stream of the parts (at the level of the last part) and their output room.
  struct Deflater;
  Deflater& DeflaterAt(const std::string& name, int level);
  std::unique_ptr<Deflater> deflater_;
};

// For tests: how many deflate passes each part name had since the last reset.
std::map<std::string, int>& DeflatePassesForTest();
// For tests: called before each part is deflated; a result other than zlib's Z_OK makes
// that deflate fail with this zlib error code, as if zlib had returned it.
std::function<int(const std::string& part)>& DeflateFailureHookForTest();

// For tests: the most sheet markup the xlsx writer builds before it refuses the sheet; 0
// (as it starts) stands for kMaxPartSize.
unsigned long long& SheetPartLimitForTest();

// For tests: the xlsx writer shows the archive libxlsxwriter wrote (the workbook's frame)
// before its parts are copied into the workbook.
std::function<void(const std::string& archive)>& LibraryArchiveHookForTest();

}  // namespace tw::gridio_detail
