// Index of the first smallest or largest entry, and the larger or smaller of
// two values. Each is defined by one strict comparison, which fixes what ties,
// signed zeros and NaNs give: the strict test fails on a tie or a NaN, so the
// search keeps its current best and the pair routines return their second
// argument.
#include "nuvmath.h"

#include <float.h>

namespace {

struct Below {
    static bool beats(double x, double best) { return best > x; }
};
struct Above {
    static bool beats(double x, double best) { return x > best; }
};

// The scan starts from the largest finite double, DBL_MAX (bits
// 0x7fefffffffffffff), or its negative, at index 0, so an entry that does
// not beat it is never chosen and n <= 0 gives 0.
template <class Order>
int first_extreme(const double *a, int n, double start)
{
    double best = start;
    int index = 0;
    for (int i = 0; i < n; i++) {
        if (Order::beats(a[i], best)) {
            best = a[i];
            index = i;
        }
    }
    return index;
}

template <class T>
T greater_else_second(T x, T y) { return x > y ? x : y; }

template <class T>
T less_else_second(T x, T y) { return x < y ? x : y; }

}  // namespace

extern "C" {

int findmin(double *a, int n) { return first_extreme<Below>(a, n, DBL_MAX); }
int findmax(double *a, int n) { return first_extreme<Above>(a, n, -DBL_MAX); }

double mymaxdbl(double x, double y) { return greater_else_second(x, y); }
double mymindbl(double x, double y) { return less_else_second(x, y); }
int mymaxint(int x, int y) { return greater_else_second(x, y); }
int myminint(int x, int y) { return less_else_second(x, y); }

}  // extern "C"
