// The LIFO engine in one include: the current-period computation, the pool history
// recomputation with its remaining-layer stages, and period close and unclose.
#pragma once

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/engine/pool_layers.h"
#include "core/engine/remaining_layers.h"
