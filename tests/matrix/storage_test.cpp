#include "nuvmath.h"
#include "capture.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

using nmtest::RunChild;

TEST(MatrixStorage, LayoutIsOneZeroFilledBlockRowAfterRow)
{
    double **m = MatAlloc(3, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(m[i], m[0] + 3 * i);
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(m[i][j], 0.0);
    }
    MatDestroy(&m);

    int **k = MatIntInit(2, 5);
    EXPECT_EQ(reinterpret_cast<char *>(k[1]) - reinterpret_cast<char *>(k[0]), 20);
    for (int e = 0; e < 10; e++)
        EXPECT_EQ(k[0][e], 0);
    MatIntDestroy(&k);

    char **c = MatCharAlloc(4, 7);
    EXPECT_EQ(c[3], c[0] + 21);
    for (int e = 0; e < 28; e++)
        EXPECT_EQ(c[0][e], 0);
    MatCharDestroy(&c);
}

TEST(MatrixStorage, ReleaseLeavesNullAndIsIdempotent)
{
    double **m = MatAlloc(2, 2);
    MatDestroy(&m);
    EXPECT_EQ(m, nullptr);
    MatDestroy(&m);  // a second release through the same variable does nothing
    MatDestroy(nullptr);
    MatCharDestroy(nullptr);
    MatIntDestroy(nullptr);

    // A handle whose first row pointer is NULL: only the pointer array is freed.
    double **h = MatAlloc(2, 2);
    free(h[0]);
    h[0] = nullptr;
    MatDestroy(&h);
    EXPECT_EQ(h, nullptr);
}

TEST(MatrixStorage, ZeroRowsGivesAReleasableEmptyMatrix)
{
    // Zero rows, and zero of both: release must not read a missing entry 0.
    for (int cols : {0, 5}) {
        double **m = MatAlloc(0, cols);
        ASSERT_NE(m, nullptr);
        MatDestroy(&m);
        EXPECT_EQ(m, nullptr);
        char **c = MatCharAlloc(0, cols);
        MatCharDestroy(&c);
        int **k = MatIntInit(0, cols);
        MatIntDestroy(&k);
        EXPECT_EQ(c, nullptr);
        EXPECT_EQ(k, nullptr);
    }
    double **m = MatAlloc(4, 0);  // rows of zero length all point at the block
    EXPECT_EQ(m[3], m[0]);
    MatDestroy(&m);
}

TEST(MatrixStorage, ThreeDimensionalArray)
{
    Mat3D *a = Mat3DInit(2, 3, 4);
    EXPECT_EQ(a->nplanes, 2);
    EXPECT_EQ(a->nrows, 3);
    EXPECT_EQ(a->ncols, 4);
    EXPECT_EQ(a->planes[1], a->rows + 3);
    EXPECT_EQ(a->rows[5], a->block + 20);
    EXPECT_EQ(&a->planes[1][2][3], &a->block[23]);
    for (int e = 0; e < 24; e++)
        EXPECT_EQ(a->block[e], 0.0);
    Mat3DDestroy(&a);
    EXPECT_EQ(a, nullptr);
    Mat3DDestroy(&a);
    Mat3DDestroy(nullptr);
}

const char kNoMemory[] = "Cannot allocate memory\n";

struct FailCase {
    const char *name;
    void (*call)();
    const char *out;       // exact standard output
    const char *err_tail;  // standard error: "\n ERROR: " followed by this
};

// Each failure: the perror line on standard error, the routine's message on
// standard output, status 1. Negative counts and int overflows are refused
// before the allocator is asked (errno ENOMEM): this test also runs with a
// sanitizer's allocator at its default, which would abort on the request.
TEST(MatrixStorage, FailurePathsPrintAndExit)
{
    static const FailCase cases[] = {
        {"negative count", [] { MatAlloc(-1, 4); },
         "\n ERROR: Failure to allocate matrix in MatAlloc(): (-1 x 4)\n", kNoMemory},
        {"negative rows, positive product", [] { MatAlloc(-2, -2); },
         "\n ERROR: Failure to allocate row pointers in MatAlloc(): (-2)\n", kNoMemory},
        {"int overflow", [] { MatAlloc(65537, 65537); },
         "\n ERROR: Failure to allocate matrix in MatAlloc(): (65537 x 65537)\n",
         "Cannot allocate memory\n"},
        {"char negative", [] { MatCharAlloc(3, -7); },
         "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (3 x -7)\n", kNoMemory},
        {"char pointers", [] { MatCharAlloc(-3, -7); },
         "\n ERROR: Failure to allocate row pointers in MatCharAlloc(): (-3)\n", kNoMemory},
        {"char overflow", [] { MatCharAlloc(1 << 16, 1 << 16); },
         "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (65536 x 65536)\n",
         "Cannot allocate memory\n"},
        {"int negative", [] { MatIntInit(-1, 1); },
         "\n ERROR: Failure to allocate matrix (-1 x 1)\n", kNoMemory},
        {"int pointers", [] { MatIntInit(-1, -1); },
         "\n ERROR: Failure to allocate pointers (-1)\n", kNoMemory},
        {"int overflow", [] { MatIntInit(1 << 30, 4); },
         "\n ERROR: Failure to allocate matrix (1073741824 x 4)\n", "Cannot allocate memory\n"},
        {"3-D negative", [] { Mat3DInit(-1, 2, 2); },
         "\n ERROR: Failure to allocate pointers \n\n\n", kNoMemory},
        {"3-D negative rows", [] { Mat3DInit(2, -2, 2); },
         "\n ERROR: Failure to allocate pointers \n\n\n", kNoMemory},
        {"3-D negative columns", [] { Mat3DInit(2, 2, -2); },
         "\n ERROR: Failure to allocate pointers \n\n\n", kNoMemory},
        {"3-D overflow", [] { Mat3DInit(1 << 11, 1 << 11, 1 << 11); },
         "\n ERROR: Failure to allocate pointers \n\n\n", "Cannot allocate memory\n"},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        nmtest::ChildResult r = RunChild(c.call);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        ASSERT_GE(r.err.size(), 9u);
        EXPECT_EQ(r.err.substr(0, 9), "\n ERROR: ");
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(r.err.find('\n', 1), r.err.size() - 1) << "one perror line";
        if (c.err_tail)
            EXPECT_EQ(r.err.substr(9), c.err_tail);
    }
}
