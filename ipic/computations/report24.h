// The IPIC LIFO inflation indexes by pool and category (Report 24) and, under the dual
// index method, its inflator twin (Report 24-I).
//
// BuildReport24 fills Report24Table (and Report24ITable) after Reports 23S and 23, from the
// run state as Report 23 leaves it (its RowInPool passes, TABLE 5 codes and "]" marks): the
// title block and headings; per pool with dollars a header row, one row per listed
// category (name, code with its tick marks, BLS weight, this and last year's index, the
// inflation index and, with cost complements applied before the index calculation, the
// cost-complement columns, the index allowed at the inflation factor) with the index-use
// text in the last column, and two empty rows; then the data-file line and the notes of
// missing and substituted indexes, of the CPI series change and of the code marks. It
// blanks the missing-index note of Report 23S when no index was really missing.
//
// A runtime error stops the build with what was written so far: the message "An error
// occurred in IPIC Report 24." (title "REPORT 24 ERROR", OK only) goes through the run's
// host, the failure is recorded in IpicRunErrors and IpicStatus becomes -3.
#pragma once

namespace tw {

void BuildReport24();

}  // namespace tw
