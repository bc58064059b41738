// Every test process of the sanitizer build ends with the leak checker's
// scan, after the test has passed. The checker must not crash on the
// thread-local blocks of a library opened at run time, whatever place the
// allocator gives them: the GL driver's blocks land anywhere, and one that
// starts 16 bytes into a page has made the scan read an address near zero
// and die ("LeakSanitizer has encountered a fatal error"), failing a passed
// test. The test plants such a block in a thread that is still alive when
// the process exits; the process's exit status is the verdict.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
// Where a block must start to be misread: 16 bytes into a page.
constexpr std::uintptr_t kMisreadOffset = 16;
constexpr int kAttempts = 50;

using BlockBytes = std::size_t (*)();
using TouchBlock = char* (*)();

// Blocks the planting threads allocate stay reachable to the end, past the
// destructors of statics that run before the check: they are no leak.
std::mutex keptMutex;
std::vector<void*>& kept = *new std::vector<void*>;

// Allocates blocks of the module's block size until the next one this
// thread allocates would start kMisreadOffset into a page, then touches the
// module's thread-local block, which the C library allocates there. Returns
// the block's address.
std::uintptr_t placeTlsBlock(std::size_t bytes, TouchBlock touch) {
    std::vector<void*> mine{std::malloc(bytes), std::malloc(bytes)};
    const auto step = reinterpret_cast<std::intptr_t>(mine[1]) - reinterpret_cast<std::intptr_t>(mine[0]);
    for (int i = 0; i < 10000 && (reinterpret_cast<std::uintptr_t>(mine.back()) + step) % kPage != kMisreadOffset; ++i)
        mine.push_back(std::malloc(bytes));
    const auto block = reinterpret_cast<std::uintptr_t>(touch());
    const std::lock_guard lock(keptMutex);
    kept.insert(kept.end(), mine.begin(), mine.end());
    return block;
}

TEST(DynamicTlsAtExit, ABlockStartingSixteenBytesIntoAPageLeavesTheLeakCheckWhole) {
    void* module = dlopen(KORUM_DYNAMIC_TLS_MODULE, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto bytes = reinterpret_cast<BlockBytes>(dlsym(module, "korumTlsBlockBytes"))();
    const auto touch = reinterpret_cast<TouchBlock>(dlsym(module, "korumTouchTlsBlock"));

    // Each attempt is a new thread: a thread touches its block once.
    bool landed = false;
    for (int attempt = 0; attempt < kAttempts && !landed; ++attempt) {
        std::mutex m;
        std::condition_variable placed;
        std::uintptr_t block = 0;
        std::thread thread([&] {
            const auto at = placeTlsBlock(bytes, touch);
            {
                const std::lock_guard lock(m);
                block = at;
            }
            placed.notify_one();
            if (at % kPage != kMisreadOffset) return;
            // Alive, with its block, when the process exits.
            for (;;) pause();
        });
        std::unique_lock lock(m);
        placed.wait(lock, [&] { return block != 0; });
        landed = block % kPage == kMisreadOffset;
        if (landed) {
            thread.detach();
        } else {
            lock.unlock();
            thread.join();
        }
    }
    ASSERT_TRUE(landed) << "no thread-local block was placed " << kMisreadOffset << " bytes into a page in "
                        << kAttempts << " attempts: the test proves nothing";
}

}  // namespace
