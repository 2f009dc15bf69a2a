/*
 * Collects print records in one list shared by the live ScopedPrintJournal objects: the first to
 * start creates it, the last to end deletes it.
 */
#include "platform/grid/print_journal.h"


namespace tw {
namespace {
// The prints recorded while a journal is kept; nullptr while none is.
std::vector<PrintRecord>* g_journal = nullptr;
int g_keepers = 0;
}  // namespace

ScopedPrintJournal::ScopedPrintJournal() {
  if (g_keepers++ == 0) g_journal = new std::vector<PrintRecord>();
}

ScopedPrintJournal::~ScopedPrintJournal() {
  if (--g_keepers == 0) {
    delete g_journal;
    g_journal = nullptr;
  }
}

size_t ScopedPrintJournal::Size() const { return g_journal ? g_journal->size() : 0; }

std::vector<PrintRecord> ScopedPrintJournal::Since(size_t from) const {
  // Nothing new gives an empty list: with 3 records, Since(3) is empty and Since(1) returns the
  // last two.
  if (!g_journal || from >= g_journal->size()) return {};
  return std::vector<PrintRecord>(g_journal->begin() + static_cast<std::ptrdiff_t>(from), g_journal->end());
}

void RecordPrint(const PrintRecord& record) {
  if (g_journal) g_journal->push_back(record);
}

}  // namespace tw
