// The exported quicksorts, insertion sorts and exchanges: thin instances of
// the templates in quicksort.h (partial quicksort, insertion sort) and
// full_sort.h (the full sorts) for keys alone, keys with pointers and keys
// with doubles.
#include "nuvmath.h"
#include "sort/full_sort.h"
#include "sort/quicksort.h"

using nuvmath::Companion;
using nuvmath::NoCompanion;

extern "C" {

void swapd(double *x, double *y) { nuvmath::exchange(x, y); }
void swapc(void **x, void **y) { nuvmath::exchange(x, y); }

void partial_quicksort2(double *a, void **b, int lo, int hi)
{
    nuvmath::partial_quicksort_with(a, Companion<void *>{b}, lo, hi);
}

void partial_quicksort2d(double *a, double *b, int lo, int hi)
{
    nuvmath::partial_quicksort_with(a, Companion<double>{b}, lo, hi);
}

void partial_quicksort(double *a, int lo, int hi)
{
    nuvmath::partial_quicksort_with(a, NoCompanion(), lo, hi);
}

void insort2(double *a, void **b, int n) { nuvmath::insertion_sort_with(a, Companion<void *>{b}, n); }
void insort2d(double *a, double *b, int n) { nuvmath::insertion_sort_with(a, Companion<double>{b}, n); }
void insort(double *a, int n) { nuvmath::insertion_sort_with(a, NoCompanion(), n); }

void quicksort2(double *a, void **b, int n) { nuvmath::full_sort::sort(a, Companion<void *>{b}, n); }
void quicksort2d(double *a, double *b, int n) { nuvmath::full_sort::sort(a, Companion<double>{b}, n); }
void quicksort(double *a, int n) { nuvmath::full_sort::sort(a, NoCompanion(), n); }

}  // extern "C"
