// What a code path's configuration (arch/config_<path>.h) must provide, as
// concepts the compiler checks: each per-path body (kernels/instantiate.h,
// random/mt19937_instantiate.h) asserts them for its path, so a missing or
// mistyped member is named at compile time rather than deep inside a kernel
// template.
#ifndef NUVMATH_ARCH_CONTRACT_H
#define NUVMATH_ARCH_CONTRACT_H

namespace nuvmath::arch {

// T is exactly U (the compilers' builtin: the library uses no C++ library
// header).
template <class T, class U>
concept same_as = __is_same(T, U);

// A vector of W doubles (reg) and the operations the kernels use on it:
// aligned and unaligned loads and stores, a broadcast, the four rounded
// operations and a bitwise and, each lane on its own; and the partial
// vectors of the edges: first(lanes) describes the first 1 .. W lanes
// (part), load_part reads them with the others zero, store_part writes them
// alone, neither touching memory past them.
template <class V>
concept DoubleVector = requires(const double *in, double *out, typename V::reg x, typename V::part m, int lanes) {
    typename V::reg;
    typename V::part;
    requires same_as<decltype(V::W), const int>;
    requires V::W >= 1;
    { V::zero() } -> same_as<typename V::reg>;
    { V::load(in) } -> same_as<typename V::reg>;
    { V::loadu(in) } -> same_as<typename V::reg>;
    { V::bcast(in) } -> same_as<typename V::reg>;
    V::store(out, x);
    V::storeu(out, x);
    { V::mul(x, x) } -> same_as<typename V::reg>;
    { V::add(x, x) } -> same_as<typename V::reg>;
    { V::sub(x, x) } -> same_as<typename V::reg>;
    { V::div(x, x) } -> same_as<typename V::reg>;
    { V::and_(x, x) } -> same_as<typename V::reg>;
    { V::first(lanes) } -> same_as<typename V::part>;
    { V::load_part(in, m) } -> same_as<typename V::reg>;
    V::store_part(out, x, m);
};

// The product kernel's blocking (kernels/gemm_blocked.h): a register tile of
// tile_rows x tile_cols (whole vectors), the depth, row and column blocks of
// the packed panels, the direct tiles of thin and small shapes, and the
// whole-row tiles of small products.
template <class P>
concept ProductConfig = DoubleVector<P> && requires {
    requires P::tile_rows >= 1 && P::tile_cols >= P::W && P::tile_cols % P::W == 0;
    requires P::depth_block >= 1 && P::row_block >= P::tile_rows && P::col_block >= P::tile_cols;
    requires P::thin_max >= 1 && P::small_max >= 1;
    requires P::small_order == 8 && P::small_accumulators >= 1;
    requires P::direct_rows >= 1 && P::direct_vectors >= 1 && P::direct_rows_narrow >= 1;
    requires P::row_vectors >= 1 && P::row_accumulators >= 1 && P::row_rows_max >= 1;
    requires P::few_rows >= 1 && P::few_vectors >= 1 && P::few_depth >= 1;
};

// The LU factorisation (kernels/lu_blocked.h): the product's blocking, the
// widest panel factored column by column and the largest triangle solved
// whole.
template <class L>
concept LuConfig = ProductConfig<L> && requires {
    requires L::panel_cols >= 1 && L::triangle_rows >= 1;
};

// The inverse's many-column solves (kernels/lu_inverse_blocked.h).
template <class I>
concept InverseConfig = DoubleVector<I> && requires {
    requires I::block_vectors >= 1 && I::forward_vectors >= 1 && I::forward_rows >= 1;
};

// The Cholesky factorisation (kernels/cholesky_blocked.h): tiles of whole
// vectors of rows.
template <class C>
concept CholeskyConfig = DoubleVector<C> && requires {
    requires C::tile_rows >= C::W && C::tile_rows % C::W == 0;
};

// The generator's block operations (random/mt19937_words.h): a vector of
// 32-bit lanes, the same lanes signed, a vector of half as many signed lanes,
// and a vector of doubles as wide as the half (the words of one half become
// doubles).
template <class W>
concept WordLanes = requires {
    typename W::Lanes;
    typename W::SignedLanes;
    typename W::HalfSignedLanes;
    typename W::HalfReals;
    requires sizeof(typename W::Lanes) % 16 == 0;
    requires sizeof(typename W::SignedLanes) == sizeof(typename W::Lanes);
    requires 2 * sizeof(typename W::HalfSignedLanes) == sizeof(typename W::Lanes);
    requires sizeof(typename W::HalfReals) == 2 * sizeof(typename W::HalfSignedLanes);
};

}  // namespace nuvmath::arch

#endif
