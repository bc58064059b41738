// A library with a block of thread-local storage of its own, opened at run
// time by tests/support/leakcheck: the C library allocates such a block on
// the heap for each thread when the thread first touches it.
#include <cstddef>

namespace {
constexpr std::size_t kBlockBytes = 48;
thread_local char block[kBlockBytes];
}  // namespace

// The block's size, so that the test can place blocks of the same size.
extern "C" std::size_t korumTlsBlockBytes() { return kBlockBytes; }

// Touches the calling thread's block (allocating it on its first call) and
// gives its address.
extern "C" char* korumTouchTlsBlock() {
    block[0] = 1;
    return block;
}
