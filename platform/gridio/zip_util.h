// Small helpers around libzip for the workbook files (internal to gridio).
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw::gridio_detail {

// A failure inside the container: the text says what (no file name).
class ZipProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An entry larger than kMaxPartSize once unpacked.
class ZipPartTooLarge : public ZipProblem {
 public:
  using ZipProblem::ZipProblem;
};

// Reads entries of a ZIP archive held in memory. Every failure raises ZipProblem.
class ZipReader {
 public:
  explicit ZipReader(const std::string& bytes);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // True when the archive holds an entry of that name (names compared without regard to case).
  bool Has(const std::string& name) const;
  // The whole entry; its data is checked against the stored checksum. Entries larger
  // than kMaxPartSize are refused (ZipPartTooLarge).
  std::string Read(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The largest entry a workbook part may have once unpacked, for the writer and the reader
// alike. The largest part this program writes is the sheet of the index history: at most
// 254 month columns of numbers beside the code and name columns, about 39 bytes of markup
// per number, so 10,000 categories take about 100 MB (see the bounds in workbook_io.h).
inline constexpr unsigned long long kMaxPartSize = 128ull << 20;

}  // namespace tw::gridio_detail
