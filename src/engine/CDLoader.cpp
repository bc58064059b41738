/*
 * Thin forwarding to the file table: the layout is read before any continuation runs, and reads
 * ignore the name length.
 */
#include "CDLoader.h"

void CDLoader::loadLayout(eastl::function<void()>& continuation) {
    files.loadLayout();
    if (continuation) continuation();
}

void CDLoader::readFile(const char* discName, size_t,
                        const eastl::function<void(eastl::span<const unsigned char>&&)>& callback) const {
    files.readFile(discName, callback);
}
