/*
 * Opens a ZIP archive from a caller's memory through libzip and hands out its entries as strings.
 * The constructor makes the one read-only handle that Has, Names and Read share and the destructor
 * releases. Read looks the name up, checks the stated size, unpacks, then checks the length,
 * turning each libzip error it meets into an exception.
 */
#include "platform/gridio/zip_util.h"

#include <zip.h>

namespace tw::gridio_detail {

struct ZipReader::Impl {
  zip_t* archive = nullptr;
};

namespace {

std::string ErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  return text;
}

}  // namespace

ZipReader::ZipReader(const std::string& bytes) : impl_(std::make_unique<Impl>()) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip neither copies nor frees it, so bytes must
  // stay alive and unchanged as long as the reader.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    // The text is copied out first, because zip_error_fini may free the string behind it.
    std::string text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipProblem("the ZIP container cannot be opened (" + text + ")");
  }
  impl_->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!impl_->archive) {
    // The archive owns the source only after a successful open; on failure it is still ours to
    // free.
    zip_source_free(source);
    std::string text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipProblem("the ZIP container is damaged (" + text + ")");
  }
  zip_error_fini(&error);
}

ZipReader::~ZipReader() {
  if (impl_->archive) zip_discard(impl_->archive);
}

bool ZipReader::Has(const std::string& name) const {
  return zip_name_locate(impl_->archive, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::vector<std::string> ZipReader::Names() const {
  std::vector<std::string> names;
  zip_int64_t n = zip_get_num_entries(impl_->archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(impl_->archive, static_cast<zip_uint64_t>(i), 0);
    // Entries without a readable name are skipped, so a position in the result need not be the
    // archive's index.
    if (name) names.emplace_back(name);
  }
  return names;
}

std::string ZipReader::Read(const std::string& name) const {
  zip_int64_t index = zip_name_locate(impl_->archive, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) throw ZipProblem("the part " + name + " is missing");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(impl_->archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
    throw ZipProblem("the part " + name + " cannot be read");
  if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartSize) throw ZipPartTooLarge("the part " + name + " is too large");
  zip_file_t* file = zip_fopen_index(impl_->archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) throw ZipProblem("the part " + name + " cannot be opened (" +
                              std::string(zip_strerror(impl_->archive)) + ")");
  // Callers build why before the call, so libzip's error text is copied before the file that holds
  // it is closed.
  auto fail = [&](const std::string& why) {
    zip_fclose(file);
    throw ZipProblem("the part " + name + " " + why);
  };
  // The stated size (already within the limit) is read in one piece; whatever the archive
  // states, anything beyond it is read on in pieces, never past the limit.
  std::string data(static_cast<size_t>(st.valid & ZIP_STAT_SIZE ? st.size : 0), '\0');
  size_t have = 0;
  while (have < data.size()) {
    const zip_int64_t got = zip_fread(file, data.data() + have, data.size() - have);
    if (got < 0) fail("is damaged (" + std::string(zip_file_strerror(file)) + ")");
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  // Cuts off the unfilled zeros after a short read: 100 bytes stated and 60 read leave 60, which
  // the last check refuses.
  data.resize(have);
  char buffer[65536];
  // Runs even when the stated size was read in full, since libzip compares the checksum on
  // reaching the end of the data.
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) fail("is damaged (" + std::string(zip_file_strerror(file)) + ")");
    if (got == 0) break;
    data.append(buffer, static_cast<size_t>(got));
    if (data.size() > kMaxPartSize) {
      zip_fclose(file);
      throw ZipPartTooLarge("the part " + name + " is too large");
    }
  }
  if (zip_fclose(file) != 0) throw ZipProblem("the part " + name + " is damaged");
  if ((st.valid & ZIP_STAT_SIZE) && data.size() != st.size)
    throw ZipProblem("the part " + name + " is truncated");
  return data;
}

}  // namespace tw::gridio_detail
