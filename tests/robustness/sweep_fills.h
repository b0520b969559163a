// The sweep's fills: test matrices and vectors of a given order filled by one
// of a set of patterns, from the harmless to the hostile.
#ifndef NUVMATH_TEST_SWEEP_FILLS_H
#define NUVMATH_TEST_SWEEP_FILLS_H

#include "matrix.h"
#include "sweep.h"
#include "values.h"

#include <string.h>

#include <string>
#include <vector>

namespace nmtest {

enum Fill {
    kZero,       // all zero: singular everything
    kIdent,      // the identity
    kOrdinary,   // a well-conditioned, unsymmetric matrix
    kSymmetric,  // symmetric and positive definite
    kNegDef,     // minus the identity
    kOneNaN,     // ordinary with a NaN on the diagonal
    kAllNaN,
    kOneInf,     // ordinary with +inf in the corner
    kHuge,       // +-1e300 alternating
    kTiny,       // the smallest subnormal
    kMixed,      // the hostile reals cycled over the elements
    kFills
};

inline const char *FillName(int f)
{
    static const char *names[] = {"zero", "ident", "ordinary", "symmetric", "negdef", "onenan",
                                  "allnan", "oneinf", "huge", "tiny", "mixed"};
    return names[f];
}

inline double FillValue(int f, int i, int j, int n)
{
    double ord = ((i * 7 + j * 3) % 11 - 5) / 3.0 + (i == j ? n + 1.0 : 0.0);
    switch (f) {
    case kZero: return 0.0;
    case kIdent: return i == j ? 1.0 : 0.0;
    case kOrdinary: return ord;
    case kSymmetric: return ((i + j) % 5 - 2) / 4.0 + (i == j ? n + 1.0 : 0.0);
    case kNegDef: return i == j ? -1.0 : 0.0;
    case kOneNaN: return (i == j && i == n / 2) ? kNaN : ord;
    case kAllNaN: return kNaN;
    case kOneInf: return (i == 0 && j == 0) ? kInf : ord;
    case kHuge: return ((i + j) % 2 ? -1e300 : 1e300);
    case kTiny: return kDenorm;
    default: return Reals()[(i * 5 + j * 3) % Reals().size()];
    }
}

// A rows x cols test matrix (at least 1 x 1, so that negative orders still
// hand the routine valid storage), filled with pattern f.
inline Matrix Filled(int rows, int cols, int f)
{
    Matrix m(rows < 1 ? 1 : rows, cols < 1 ? 1 : cols);
    for (int i = 0; i < m.rows(); i++)
        for (int j = 0; j < m.cols(); j++)
            m[i][j] = FillValue(f, i, j, m.rows());
    return m;
}
inline Matrix Filled(int n, int f) { return Filled(n, n, f); }

// A vector of at least one element, filled from the pattern's first row.
struct Vec {
    std::vector<double> v;
    Vec(int n, int f) : v(n < 1 ? 1 : n)
    {
        for (size_t i = 0; i < v.size(); i++)
            v[i] = FillValue(f, 0, static_cast<int>(i), static_cast<int>(v.size()));
    }
    operator double *() { return v.data(); }
};

inline const std::vector<int> &Fills()
{
    static const std::vector<int> v = [] {
        std::vector<int> r;
        for (int f = 0; f < kFills; f++)
            r.push_back(f);
        return r;
    }();
    return v;
}

// Orders of general matrices: negative, empty, small.
inline const std::vector<int> &Orders()
{
    static const std::vector<int> v = {INT_MIN, -1, 0, 1, 2, 3, 5, 8};
    return v;
}

// The messages of a MatAlloc that cannot have its storage (a negative order
// passed on to a scratch matrix asks for more than any allocator grants).
inline Fatal AllocFailure()
{
    return {"\n ERROR: Failure to allocate (matrix|row pointers) in MatAlloc\\(\\): \\([-0-9 x]+\\)\n",
            "\n ERROR: [^\n]*\n", true};
}

}  // namespace nmtest

#endif
