// Whole-matrix copies: one block copy from src[0] to dst[0], which relies on
// the contiguous row-after-row layout that MatAlloc gives. The blocks must not
// overlap.
#include "nuvmath.h"

#include <stddef.h>
#include <string.h>

namespace {

void copy_block(double **dst, double **src, int rows, int cols)
{
    if (rows <= 0 || cols <= 0)
        return;  // nothing to move; the row pointers need not even be read
    memcpy(dst[0], src[0], static_cast<size_t>(rows) * static_cast<size_t>(cols) * sizeof(double));
}

}  // namespace

extern "C" {

void MatCpySqr(double **dst, double **src, int n) { copy_block(dst, src, n, n); }

void MatCpyGen(double **dst, double **src, int rows, int cols) { copy_block(dst, src, rows, cols); }

}  // extern "C"
