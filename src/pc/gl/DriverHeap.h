// The C heap as a GL driver that works on the CPU uses it: such a driver
// takes megabytes for every frame's draws (its binned geometry) and gives
// them back when the frame is rasterized. With the allocator's default
// thresholds that memory goes back to the system and comes again every frame:
// heap growth, page faults and trimming on the main thread, about half of a
// large frame's time.
#pragma once

// Keeps freed memory in the heap for the next frame instead of returning it
// to the system, and serves blocks up to the largest a frame takes from the
// heap rather than from fresh mappings. Call once at start-up, before the GL
// context is made.
void keepDriverHeapAcrossFrames();
