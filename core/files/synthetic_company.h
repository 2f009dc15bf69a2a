// A synthetic company written through the company-file writers, for tests and
// benchmarks: N named pools based in period 1, P closed periods with year-end labels,
// cost or retail, with or without UNICAP. It holds the setup file, the history of every
// pool (its base period, period 1, then each closed period holding it steady) and the LIFO
// inputs file of the next period.
#pragma once
#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

struct SyntheticCompanyShape {
  String folder;                  // an existing folder; becomes DiskDriveDefault
  String name = "SYNTHETIC COMPANY";
  int pools = 5;                  // 1..150, named "Pool 1" ...
  int periodsClosed = 1;          // 1..100; labels 12/31/firstYear, 12/31/firstYear+1 ...
  int firstYear = 2000;
  bool retail = false;            // retail method (cost complements 0.6 and 0.75)
  bool unicap = false;            // UNICAP mode 1
  int layerPricingMethod = 1;     // 1..5
  bool singleHistoryFile = false; // layerhistory.dat instead of the bhist.dat pair
};

// Sets the shared state to the company, writes coinfow.dat, the base-period history and
// the inputs file "synthetic.prn" of period periodsClosed + 1, then reads the company
// back so that every array is sized for it.
FileResult CreateSyntheticCompany(const SyntheticCompanyShape& shape);

}  // namespace tw
