// The fuzz targets give the texture store an upload target of their own, so
// the GPU is never reached; this stands in for it at link time. The command
// sink's overrides are here too: the first of them places PsxGpu's virtual
// table and type information in this file, which UndefinedBehaviorSanitizer's
// vptr check looks up wherever a PsxGpu is used through a pointer.
#include <pc/gpu/PsxGpu.h>

bool PsxGpu::uploadToVram(eastl::span<const uint16_t>, const VramRect&) { return false; }

void PsxGpu::setDrawMode(uint16_t) {}
void PsxGpu::setSemiTransparent(bool) {}
void PsxGpu::setTextureWindow(const gp0::TextureWindow&) {}
void PsxGpu::setDrawArea(const DrawArea&) {}
void PsxGpu::setDrawOffset(int32_t, int32_t) {}
void PsxGpu::setMask(bool, bool) {}
void PsxGpu::fill(const VramRect&, uint32_t) {}
void PsxGpu::copy(const VramCopy&) {}
void PsxGpu::pushTriangle(const GpuVertex&, const GpuVertex&, const GpuVertex&) {}

// PsxGpu's destructor, which the virtual table above brings in, ends its
// vertex ring; the ring's own file waits on GL fences the fuzz targets never
// place.
StreamedVertexBuffer::~StreamedVertexBuffer() = default;
