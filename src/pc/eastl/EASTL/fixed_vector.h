#pragma once
#include <EASTL/vector.h>

namespace eastl {
// Capacity is a hint here; the storage grows like a vector.
template <class T, size_t N, bool EnableOverflow = true>
class fixed_vector : public vector<T> {
public:
    using vector<T>::vector;
    fixed_vector() { this->reserve(N); }
};
}  // namespace eastl
