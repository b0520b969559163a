// Random permutation in place by the Fisher-Yates method in Durstenfeld's
// form: from the top entry down, each entry i is exchanged with an entry j
// drawn uniformly from 0 .. i (possibly itself). Each of the i + 1 choices has
// probability 1/(i + 1) up to the 2^-32 grid of the uniforms.
#ifndef NUVMATH_RANDOM_SHUFFLE_H
#define NUVMATH_RANDOM_SHUFFLE_H

namespace nuvmath {

// Draws n - 1 uniforms (none for n <= 1); entries are moved, never computed with.
template <class T, class Uniform>
inline void shuffle_in_place(T *a, int n, Uniform &&uniform)
{
    // Also keeps n - 1 from overflowing for n = INT_MIN.
    if (n <= 1)
        return;
    for (int i = n - 1; i >= 1; i--) {
        // u < 1 - 2^-32 and i + 1 < 2^31 keep the product below i + 1 after
        // rounding, so j never exceeds i.
        int j = static_cast<int>(uniform() * static_cast<double>(i + 1));
        T t = a[i];
        a[i] = a[j];
        a[j] = t;
    }
}

}  // namespace nuvmath

#endif
