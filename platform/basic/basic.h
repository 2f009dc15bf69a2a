// Everything of the runtime's value semantics in one include.
#pragma once
#include "platform/basic/barray.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/encoding.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/basic/types.h"
