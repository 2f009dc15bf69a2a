// The file layer: Windows-style paths on this machine, text and record files, atomic writes.
#pragma once
#include "platform/fs/path.h"
#include "platform/fs/record.h"
#include "platform/fs/textfile.h"
