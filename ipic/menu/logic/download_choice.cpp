/*
 * Clears entries of the shared download list in place, so those kept hold their index, and answers
 * whether the download is to run.
 */
#include "ipic/menu/logic/download_choice.h"

#include "core/state/shared_state.h"

namespace tw {
namespace {

void EmptyEntries(long first, long last) {
  // Indexes the list lacks are skipped, so a shorter list is fine.
  for (long i = first; i <= last; ++i)
    if (g.IndexFileList.InBounds(i)) g.IndexFileList(i).clear();
}

}  // namespace

bool ChooseIndexDownload(IndexDownloadChoice choice) {
  switch (choice) {
    case IndexDownloadChoice::CpiOnly:
      EmptyEntries(6, 10);
      break;
    case IndexDownloadChoice::PpiOnly:
      EmptyEntries(1, 5);
      break;
    case IndexDownloadChoice::Both:
      break;
    case IndexDownloadChoice::Nothing:
      EmptyEntries(0, 0);
      return false;
  }
  g.AutoDownloadOff = 1;
  return g.IndexFileList.InBounds(0) && !g.IndexFileList(0).empty();
}

}  // namespace tw
