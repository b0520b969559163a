// The one way every 3x3 product of this family forms an element, and the two
// orders in which the products store their nine elements.
//
// An element is three products for k = 0, 1, 2, added as (k=0 + k=1) + k=2.
// The products differ only in where their factors come from, which the caller
// passes as a term function t(i, j, k). Everything here is always inlined and
// every index is a constant, so each exported product compiles to straight-line
// loads, multiplies, adds and stores with no loop and no call left.
#ifndef NUVMATH_MAT3_PRODUCT_H
#define NUVMATH_MAT3_PRODUCT_H

namespace nuvmath::mat3 {

// Element (i, j): the three terms, then the fixed grouping of their sum.
template <class Term>
inline __attribute__((always_inline)) double element(const Term &t, int i, int j)
{
    double p0 = t(i, j, 0);
    double p1 = t(i, j, 1);
    double p2 = t(i, j, 2);
    return (p0 + p1) + p2;
}

// Out of place, column by column: each element is stored as soon as it is
// formed, so O must not share storage with any factor.
template <class Term>
inline __attribute__((always_inline)) void store_by_columns(double **O, const Term &t)
{
    O[0][0] = element(t, 0, 0);
    O[1][0] = element(t, 1, 0);
    O[2][0] = element(t, 2, 0);
    O[0][1] = element(t, 0, 1);
    O[1][1] = element(t, 1, 1);
    O[2][1] = element(t, 2, 1);
    O[0][2] = element(t, 0, 2);
    O[1][2] = element(t, 1, 2);
    O[2][2] = element(t, 2, 2);
}

// Out of place, the element formed for (i, j) stored at (j, i): visiting the
// sums column by column writes the output row by row.
template <class Term>
inline __attribute__((always_inline)) void store_transposed(double **O, const Term &t)
{
    O[0][0] = element(t, 0, 0);
    O[0][1] = element(t, 1, 0);
    O[0][2] = element(t, 2, 0);
    O[1][0] = element(t, 0, 1);
    O[1][1] = element(t, 1, 1);
    O[1][2] = element(t, 2, 1);
    O[2][0] = element(t, 0, 2);
    O[2][1] = element(t, 1, 2);
    O[2][2] = element(t, 2, 2);
}

// In place: all nine elements are formed from the unchanged factors first and
// only then stored, column by column, so O may be one of the factors.
template <class Term>
inline __attribute__((always_inline)) void store_after_all(double **O, const Term &t)
{
    double e00 = element(t, 0, 0), e10 = element(t, 1, 0), e20 = element(t, 2, 0);
    double e01 = element(t, 0, 1), e11 = element(t, 1, 1), e21 = element(t, 2, 1);
    double e02 = element(t, 0, 2), e12 = element(t, 1, 2), e22 = element(t, 2, 2);
    O[0][0] = e00;
    O[1][0] = e10;
    O[2][0] = e20;
    O[0][1] = e01;
    O[1][1] = e11;
    O[2][1] = e21;
    O[0][2] = e02;
    O[1][2] = e12;
    O[2][2] = e22;
}

}  // namespace nuvmath::mat3

#endif
