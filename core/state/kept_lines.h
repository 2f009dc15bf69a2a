// The lines the inputs file last read held for pools the company setup does not name (a
// blank name: a pool taken out of the setup after the file was saved; a pool above the
// company's count), by pool. No screen shows them and no close books them; every save of the
// period's inputs writes them again as read (core/files/lifo_inputs.h). Part of the shared state: a read of the inputs file
// replaces them, and the company read (which sizes the input arrays again) and
// ResetSharedState forget them.
#pragma once
#include <map>

#include "platform/basic/types.h"

namespace tw {

struct KeptInputsLine {
  String line;      // as the inputs file's writer writes it, with the index the line gave
  Double fifo = 0;  // the line's FIFO inventory
};

std::map<Integer, KeptInputsLine>& InputLinesOfPoolsNotNamed();

}  // namespace tw
