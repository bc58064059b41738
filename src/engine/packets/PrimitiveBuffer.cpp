#include "PrimitiveBuffer.h"

#include <cstdio>

bool PrimitiveBuffer::reserve(size_t bytes) {
    if (bytes <= size - used()) return true;
    // One line per frame: every packet after the first refusal would repeat it.
    if (refusedPackets++ == 0)
        std::printf("[ERROR] packet arena full (%zu of %zu bytes used): packets dropped this frame\n", used(),
                    size_t(size));
    return false;
}
