// Three-dimensional arrays: a record, a plane-pointer array, a row-pointer
// array and one zero-filled element block (four allocations whatever the size).
#include "nuvmath.h"
#include "common/counted_alloc.h"
#include "common/fail.h"

#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

namespace {

// perror("\n ERROR"), then the message as puts writes it (one more newline),
// exit(1). With a handler that returns, the record a (NULL when there is
// none), its arrays already requested (NULL ones among them) are released
// and the caller returns NULL.
void mat3d_fail(Mat3D *a)
{
    nuvmath::alloc_fail("Mat3DInit", "%s", "\n ERROR: Failure to allocate pointers \n\n\n");
    if (a != NULL) {
        free(a->planes);
        free(a->rows);
        free(a->block);
    }
    free(a);
}

}  // namespace

extern "C" {

Mat3D *Mat3DInit(int nplanes, int nrows, int ncols)
{
    Mat3D *a = static_cast<Mat3D *>(malloc(sizeof(Mat3D)));
    if (a == NULL) {
        mat3d_fail(NULL);
        return NULL;
    }
    a->nplanes = nplanes;
    a->nrows = nrows;
    a->ncols = ncols;

    // int products, as for the two-level arrays; one that overflows is refused
    // as exhausted memory rather than wrapped into a block too small.
    int nr, ne;
    if (!nuvmath::int_product(nplanes, nrows, &nr) || !nuvmath::int_product(nr, ncols, &ne)) {
        free(a);
        errno = ENOMEM;  // as the refused product set it
        mat3d_fail(NULL);
        return NULL;
    }
    // Negative counts are refused before the allocator is asked.
    a->planes = static_cast<double ***>(nuvmath::malloc_count(nplanes, sizeof(double **)));
    a->rows = static_cast<double **>(nuvmath::malloc_count(nr, sizeof(double *)));
    a->block = static_cast<double *>(nuvmath::calloc_count(ne, sizeof(double)));
    if (a->planes == NULL || a->rows == NULL || a->block == NULL) {
        mat3d_fail(a);
        return NULL;
    }
    for (int r = 0; r < nr; r++)
        a->rows[r] = a->block + r * ncols;
    for (int i = 0; i < nplanes; i++)
        a->planes[i] = a->rows + i * nrows;
    return a;
}

void Mat3DDestroy(Mat3D **a)
{
    if (a == NULL || *a == NULL)
        return;
    free((*a)->planes);
    free((*a)->rows);
    free((*a)->block);
    free(*a);
    *a = NULL;
}

}  // extern "C"
