// The detail of an IPIC run by pool and category line (Report 23) and, under the dual
// index method, its inflator twin (Report 23-I).
//
// BuildReport23 fills Report23Table (and Report23ITable) from the run state, after the
// pool indexes and Report 23S: the title block and headings; per pool with dollars a
// header row, one line per listed category row (name, code with its tick marks, weight or
// presence text, index ratio, dollars, share, index category total, roll-up reference,
// weighted extensions), a second "[" row where a line has two index categories, the
// line tails (missing index or weight), the remaining items, the pool totals with their
// tie check, and the pool index rows; then the grand totals, the inflation note, the
// data-file line, the footnotes of every tick mark used, the twin's completion and titles
// and, with the data path printed, the footer of folders and version.
//
// It changes the run state for the rest of the run, as Report 24 expects: RowInPool (for
// new-series CPI aggregates, PPI substitute indexes, and CPI sheets with a pool column),
// TABLE 5 codes replaced by their texts in CategoryCode, the "]" mark of a row
// (BracketMarkedRow), option 4 cleared, an empty IpicPeriodLabel set to the period title,
// RunFlags(15), RecodedNoteRow and PoolIndex. It closes the reference file left open
// under FileNumber.
//
// `blsFolderText` is the BLS folder as the IPIC menu's file list shows it in its first
// cell; the footer names it.
//
// The imbalance of a pool's totals beeps and shows "IMBALANCE IN TARNWICK REPORT 23"
// through the run's host; the build goes on. A runtime error ends the build under the
// IPIC trap (ErrorFlag 1, recorded in IpicRunErrors) with what was written so far.
#pragma once
#include "platform/basic/types.h"

namespace tw {

void BuildReport23(const String& blsFolderText);

}  // namespace tw
