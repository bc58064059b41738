// A small stand-in for EASTL's allocator: every eastl:: container of this
// layer allocates through the named, aligned operator new[] that the program
// supplies (EastlHooks.cpp), the way EASTL itself does.
#pragma once

#include <cstddef>
#include <new>

void* operator new[](size_t size, const char* name, int flags, unsigned debugFlags, const char* file, int line);
void* operator new[](size_t size, size_t alignment, size_t alignmentOffset, const char* name, int flags,
                     unsigned debugFlags, const char* file, int line);

namespace eastl {

class allocator {
public:
    explicit allocator(const char* name = "EASTL") : mName(name) {}
    void* allocate(size_t n, int flags = 0) { return ::operator new[](n, mName, flags, 0, __FILE__, __LINE__); }
    void* allocate(size_t n, size_t alignment, size_t offset, int flags = 0) {
        return ::operator new[](n, alignment, offset, mName, flags, 0, __FILE__, __LINE__);
    }
    void deallocate(void* p, size_t) { delete[] static_cast<char*>(p); }
    const char* get_name() const { return mName; }
    void set_name(const char* name) { mName = name; }
    friend bool operator==(const allocator&, const allocator&) { return true; }

private:
    const char* mName;
};

// Adapts eastl::allocator to the standard allocator interface so the standard
// containers underneath this layer allocate through the program's hooks.
template <class T>
class std_allocator {
public:
    using value_type = T;
    std_allocator() noexcept = default;
    template <class U>
    std_allocator(const std_allocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            // The hook does not apply alignment (it hands out plain new[]
            // memory); over-aligned types take the aligned path instead.
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        } else {
            return static_cast<T*>(allocator().allocate(n * sizeof(T), alignof(T), 0));
        }
    }
    void deallocate(T* p, size_t n) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(p, n * sizeof(T), std::align_val_t(alignof(T)));
        } else {
            delete[] reinterpret_cast<char*>(p);
        }
    }
    template <class U>
    bool operator==(const std_allocator<U>&) const noexcept { return true; }
};

}  // namespace eastl

// Called by EASTL's assertion handler: writes the failed expression to
// standard error and aborts.
void eastlAssertionFailed(void* context, const char* expression);
