#include "platform/grid/print_journal.h"

#include "platform/basic/dialogs.h"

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
  if (!g_journal || from >= g_journal->size()) return {};
  return std::vector<PrintRecord>(g_journal->begin() + static_cast<std::ptrdiff_t>(from), g_journal->end());
}

void RecordPrint(const PrintRecord& record) {
  if (g_journal) g_journal->push_back(record);
}

namespace {
// The batch under way: its title, and the answer its one question gave (0 until asked).
struct ReplaceBatch {
  String title;
  int answer = 0;
};
ReplaceBatch* g_batch = nullptr;
int g_batchKeepers = 0;
}  // namespace

// A batch inside a batch is part of it: one question, one answer.
ScopedPdfReplaceBatch::ScopedPdfReplaceBatch(const String& title) {
  if (g_batchKeepers++ == 0) g_batch = new ReplaceBatch{title, 0};
}

ScopedPdfReplaceBatch::~ScopedPdfReplaceBatch() {
  if (--g_batchKeepers == 0) {
    delete g_batch;
    g_batch = nullptr;
  }
}

bool MayReplacePdfFile(const String& folder, const String& name) {
  const int ask = vbYesNo + vbQuestion + vbDefaultButton2;
  if (g_batch == nullptr) {
    return MsgBox("The folder " + folder + " already holds " + name + " from an earlier print.\r\n\r\n" +
                      "Replace it with this print?",
                  ask, "Replace " + name + "?") == vbYes;
  }
  if (g_batch->answer == 0) {
    g_batch->answer =
        MsgBox("The folder " + folder + " already holds " + name + " from an earlier print.\r\n\r\n" +
                   "Yes: replace it, and every other file of this run that is already there (the run names "
                   "them when it ends).\r\n" +
                   "No: keep the earlier files as they are; the prints that would replace them are not made.",
               ask, g_batch->title.empty() ? String("Replace Earlier PDF Files?") : g_batch->title);
  }
  return g_batch->answer == vbYes;
}

String KeptPdfFileText(const String& name) {
  return name + " was there from an earlier print and was kept (not replaced)";
}

}  // namespace tw
