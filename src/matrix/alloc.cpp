// Two-level arrays: one zero-filled element block plus one array of row
// pointers into it, so that m[0] is the whole matrix as a single block.
// One template serves the double, char and int forms.
#include "nuvmath.h"
#include "common/counted_alloc.h"
#include "common/fail.h"

#include <stddef.h>
#include <stdlib.h>

namespace {

// A failed request is reported through the error helpers: without a
// handler the process ends there; with one that returns, whatever was taken
// is released and the result is NULL.
template <class T>
T **alloc_two_level(int rows, int cols, const char *routine, const char *block_msg, const char *rows_msg)
{
    // The element count is an int product. Where it would overflow, a wrapped
    // count would give a block smaller than the row pointers address, so the
    // request is refused outright and reported as exhausted memory.
    int count;
    if (!nuvmath::int_product(rows, cols, &count)) {
        nuvmath::alloc_fail(routine, block_msg, rows, cols);
        return NULL;
    }
    // A negative count (or a negative row count below) is refused before the
    // allocator is asked, as exhausted memory (common/counted_alloc.h).
    T *block = static_cast<T *>(nuvmath::calloc_count(count, sizeof(T)));
    if (block == NULL) {
        nuvmath::alloc_fail(routine, block_msg, rows, cols);
        return NULL;
    }

    // With no rows there would be no entry 0 to carry the block to release;
    // keep one so that an empty matrix is released like any other.
    ptrdiff_t entries = rows == 0 ? 1 : rows;
    T **m = static_cast<T **>(nuvmath::malloc_count(entries, sizeof(T *)));
    if (m == NULL) {
        // The message goes out first, with errno as the request left it.
        nuvmath::alloc_fail(routine, rows_msg, rows);
        free(block);
        return NULL;
    }
    if (rows == 0)
        m[0] = block;
    for (int i = 0; i < rows; i++)
        m[i] = block + i * cols;  // i*cols <= count: no overflow
    return m;
}

template <class T>
void release_two_level(T ***pm)
{
    if (pm == NULL || *pm == NULL)
        return;
    if ((*pm)[0] != NULL)
        free((*pm)[0]);
    free(*pm);
    *pm = NULL;
}

}  // namespace

extern "C" {

double **MatAlloc(int rows, int cols)
{
    return alloc_two_level<double>(rows, cols, "MatAlloc",
        "\n ERROR: Failure to allocate matrix in MatAlloc(): (%d x %d)\n",
        "\n ERROR: Failure to allocate row pointers in MatAlloc(): (%d)\n");
}

char **MatCharAlloc(int rows, int cols)
{
    return alloc_two_level<char>(rows, cols, "MatCharAlloc",
        "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (%d x %d)\n",
        "\n ERROR: Failure to allocate row pointers in MatCharAlloc(): (%d)\n");
}

int **MatIntInit(int rows, int cols)
{
    return alloc_two_level<int>(rows, cols, "MatIntInit",
        "\n ERROR: Failure to allocate matrix (%d x %d)\n",
        "\n ERROR: Failure to allocate pointers (%d)\n");
}

void MatDestroy(double ***m) { release_two_level(m); }
void MatCharDestroy(char ***m) { release_two_level(m); }
void MatIntDestroy(int ***m) { release_two_level(m); }

}  // extern "C"
