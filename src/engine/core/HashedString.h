// An owned name with its hash; building one registers the name.
#pragma once

#include "StringHash.h"

#include <EASTL/string.h>

struct HashedString {
    HashedString() = default;
    HashedString(const char* text, size_t length);

    eastl::string text;
    StringHash id;
};
