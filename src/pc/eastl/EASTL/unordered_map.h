#pragma once
#include <EASTL/hash_map.h>
