// Finding and opening a category list or weights file for the IPIC calculation.
//
// OpenIpicReferenceFile picks the file name from the kind wanted (2 category list, 5
// weights) and the index kinds in use (the PPI name when the PPI flag is set, else the CPI
// name), looks for it along BlsFolderSearchOrder, refuses a PPI file in the old format with
// 8-character codes, and leaves it open for reading under the shared number g.FileNumber.
// The caller reads the stream from its first line (IpicReferenceStream) and closes it
// (CloseIpicReferenceFile). On failure one message box has been shown, nothing is open on
// g.FileNumber and g.IpicStatus is -3.
#pragma once
#include "platform/basic/types.h"
#include "platform/fs/textfile.h"

namespace tw {

enum IpicFileKind : Integer { kIpicCategoryList = 2, kIpicBlsWeights = 5 };

// The bare file name for a kind and the flags ("" when neither flag is set).
String IpicReferenceFileName(Integer kind, Integer cpiFlag, Integer ppiFlag);

void OpenIpicReferenceFile(Integer kind, Integer cpiFlag, Integer ppiFlag);

// The stream open under a file number (nullptr when nothing is open on it). It is read
// line by line from line 1 (LineInput, Eof).
TextFileReader* IpicReferenceStream(Integer fileNumber);
// The full path of the file open under a number ("" when none).
String IpicReferenceFilePath(Integer fileNumber);
// Closes the file open under a number (nothing happens when nothing is open on it).
void CloseIpicReferenceFile(Integer fileNumber);
// How many files the opener's callers still hold open (tests).
int OpenIpicReferenceFileCount();

}  // namespace tw
