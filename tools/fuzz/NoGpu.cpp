// The fuzz targets give the texture store an upload target of their own, so
// the GPU is never reached; this stands in for it at link time.
#include <pc/gpu/PsxGpu.h>

bool PsxGpu::uploadToVram(eastl::span<const uint16_t>, const VramRect&) { return false; }
