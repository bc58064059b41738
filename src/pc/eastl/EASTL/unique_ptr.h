#pragma once
#include <EASTL/memory.h>
