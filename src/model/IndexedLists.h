#pragma once
// The document's tables are addressed by int index, as their records store them; an index outside
// the table reads as nothing and changes nothing.
#include <cstddef>
#include <utility>
#include <vector>

inline bool InRange(int index, size_t count) {
    return index >= 0 && size_t(index) < count;
}

template <typename T> void DeleteIn(std::vector<T>& list, int index) {
    if (InRange(index, list.size())) list.erase(list.begin() + index);
}

template <typename T> void ExchangeIn(std::vector<T>& list, int index1, int index2) {
    if (InRange(index1, list.size()) && InRange(index2, list.size()))
        std::swap(list[size_t(index1)], list[size_t(index2)]);
}

template <typename T> T* ItemIn(std::vector<T>& list, int index) {
    return InRange(index, list.size()) ? &list[size_t(index)] : nullptr;
}

template <typename T> const T* ItemIn(const std::vector<T>& list, int index) {
    return InRange(index, list.size()) ? &list[size_t(index)] : nullptr;
}
