// The companion policies of every sort of the family (the quicksort, the
// radix sort, the in-place introsort): whether and how the entry paired with
// each key moves when the key does -- not at all, or in an array of pointers
// or of doubles -- and the exchange they all use. They inline completely, so
// a keys-only sort costs nothing for the companion it does not have.
#ifndef NUVMATH_SORT_COMPANION_H
#define NUVMATH_SORT_COMPANION_H

namespace nuvmath {

// The exchange behind swapd and swapc and behind every exchange of the sorts.
template <class T>
inline void exchange(T *x, T *y)
{
    T t = *x;
    *x = *y;
    *y = t;
}

// Keys alone.
struct NoCompanion {
    static constexpr bool kMoves = false;
    struct Value {};
    void swap(int, int) const {}
    Value get(int) const { return Value(); }
    void put(int, Value) const {}
    void shift(int, int) const {}
};

// A companion array of T (void * or double): entries travel with their keys
// and are never read otherwise.
template <class T>
struct Companion {
    static constexpr bool kMoves = true;
    T *b;
    using Value = T;
    void swap(int i, int j) const { exchange(b + i, b + j); }
    Value get(int i) const { return b[i]; }
    void put(int i, Value v) const { b[i] = v; }
    void shift(int from, int to) const { b[to] = b[from]; }
};

}  // namespace nuvmath

#endif
