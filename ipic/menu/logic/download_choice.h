// The download choice screen frmBLS without windows: which part of the download list that
// the index-file survey prepared (entry 0 the release schedule, 1 to 5 the CPI files, 6 to
// 10 the PPI files) is fetched.
#pragma once
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kDownloadChoiceCaption = "Download CPI or PPI files?";
inline constexpr const char* kDownloadChoiceMainCaption = "DOWNLOAD CPI or PPI FILES";
inline constexpr const char* kDownloadChoiceLabel1 =
    "No CPI or PPI index files can be found. Download files using command buttons below. An Internet connection is "
    "required.";
inline constexpr const char* kDownloadChoiceLabel2 = "File being downloaded:";
inline constexpr const char* kDownloadCpiOnly = "Download CPI index files only";
inline constexpr const char* kDownloadPpiOnly = "Download PPI index files only";
inline constexpr const char* kDownloadBoth = "Download both CPI and PPI index files";
inline constexpr const char* kDownloadNothing = "Exit without downloading";

enum class IndexDownloadChoice { CpiOnly, PpiOnly, Both, Nothing };

// Trims IndexFileList to the choice: CPI only empties entries 6 to 10, PPI only entries 1
// to 5, both keeps the list; a download choice sets AutoDownloadOff to 1 (the survey after
// the download then starts no second one). "Nothing" empties entry 0 and leaves
// AutoDownloadOff. True when the download is to run (entry 0 is not empty).
bool ChooseIndexDownload(IndexDownloadChoice choice);

}  // namespace tw
