#pragma once
#include <EASTL/algorithm.h>
