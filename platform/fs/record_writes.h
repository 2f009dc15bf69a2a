// How many times this process has written a record file (RecordFile::Commit). A check that
// keeps what it worked out from record files compares it, with the files' identity, to know
// that nothing was written since.
#pragma once
#include <cstdint>

namespace tw {

std::uint64_t RecordFileWrites();

}  // namespace tw
