// The fuzz input's reader and the checks of a value's kind, shared by the
// families of invariants.cpp and of accurate.cpp.
#ifndef NUVMATH_FUZZ_READER_H
#define NUVMATH_FUZZ_READER_H

#include "invariants.h"

#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace nmfuzz {

// Bytes become arguments: raw doubles (any bit pattern: NaN, infinities,
// subnormals), doubles mapped into a range, bounded integers, and values
// from the whole double range.
class Reader {
public:
    Reader(const uint8_t *d, size_t n) : d_(d), n_(n) {}
    uint64_t bits()
    {
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
            v |= static_cast<uint64_t>(byte()) << (8 * i);
        return v;
    }
    // The next byte of the input; past its end 0, or after extend() the
    // next byte of the stream drawn from the input.
    uint8_t byte()
    {
        if (pos_ < n_)
            return d_[pos_++];
        if (!extended_)
            return 0;
        if (left_ == 0) {
            // splitmix64: every input, however short, has its own stream.
            uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word_ = z ^ (z >> 31);
            left_ = 8;
        }
        const uint8_t b = static_cast<uint8_t>(word_);
        word_ >>= 8;
        left_--;
        return b;
    }
    // From here on an input that has ended goes on with bytes drawn from a
    // stream seeded by the whole input (FNV-1a), instead of zeros. The
    // checks appended after the earlier reads call this first: the committed
    // inputs, most of which end before them, then reach them with arguments
    // of their own, while every earlier read keeps its meaning.
    void extend()
    {
        if (extended_)
            return;
        uint64_t h = 0xcbf29ce484222325ULL;
        for (size_t i = 0; i < n_; i++)
            h = (h ^ d_[i]) * 0x100000001b3ULL;
        state_ = h;
        extended_ = true;
    }
    // Any double, NaN payloads and infinities included.
    double raw()
    {
        uint64_t v = bits();
        double x;
        memcpy(&x, &v, sizeof x);
        return x;
    }
    // A value in [lo, hi], or one of a few awkward values of that range.
    double in(double lo, double hi)
    {
        uint64_t v = bits();
        double f = static_cast<double>(v >> 11) * 0x1p-53;
        return lo + (hi - lo) * f;
    }
    // Either a raw double or one in [lo, hi], as the next byte decides.
    double mixed(double lo, double hi) { return byte() < 32 ? raw() : in(lo, hi); }
    long integer(long lo, long hi)
    {
        uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
        return lo + static_cast<long>(bits() % span);
    }
    // A positive finite double from anywhere in the range, the next byte
    // choosing the kind: subnormal, near DBL_MAX, any exponent, near 1, an
    // ordinary value, a power of two, a large integer, log-uniform.
    double wide()
    {
        const int kind = byte() % 8;
        const uint64_t v = bits();
        const uint64_t mantissa = v & ((uint64_t{1} << 52) - 1);
        double x;
        switch (kind) {
        case 0: x = static_cast<double>(mantissa | 1) * 0x1p-1074; break;
        case 1: x = ldexp(1.0 + static_cast<double>(mantissa) * 0x1p-52, 1023); break;
        case 2: {
            uint64_t w = v & 0x7fffffffffffffffULL;
            if ((w >> 52) == 0x7ff)
                w &= ~(uint64_t{1} << 62);
            memcpy(&x, &w, sizeof x);
            if (x == 0)
                x = 1;
            break;
        }
        case 3: x = 1.0 + static_cast<double>(static_cast<int64_t>(v % 65) - 32) * 0x1p-52; break;
        case 4: x = 1e-3 + static_cast<double>(v >> 11) * 0x1p-53 * 100; break;
        case 5: x = ldexp(1.0, static_cast<int>(v % 2098) - 1074); break;
        case 6: x = ldexp(1.0, static_cast<int>(v % 50) + 20) + static_cast<double>((v >> 8) % 64) - 32; break;
        default: x = pow(10.0, -300 + 600 * (static_cast<double>(v >> 11) * 0x1p-53)); break;
        }
        return x > 0 ? x : 1;
    }
    // A probability in (0, 1) from near either end or the middle.
    double wide_unit()
    {
        const int kind = byte() % 6;
        const uint64_t v = bits();
        double u;
        switch (kind) {
        case 0: u = ldexp(1.0, -1 - static_cast<int>(v % 1074)); break;
        case 1: u = 1.0 - ldexp(1.0, -1 - static_cast<int>(v % 53)); break;
        case 2: u = static_cast<double>(v >> 11) * 0x1p-53; break;
        case 3: u = 1.0 - static_cast<double>((v % 64) + 1) * 0x1p-53; break;
        case 4: u = static_cast<double>((v % 64) + 1) * 0x1p-1074; break;
        default: u = static_cast<double>(v >> 11) * 0x1p-53 * 1e-6; break;
        }
        return u > 0 && u < 1 ? u : 0.5;
    }
    // A count in [lo, LONG_MAX]: small, near a power of two, near LONG_MAX, any.
    long wide_count(long lo)
    {
        const int kind = byte() % 4;
        const uint64_t v = bits();
        uint64_t c;
        switch (kind) {
        case 0: c = v % 64; break;
        case 1: c = (uint64_t{1} << (v % 63)) + (v >> 58); break;
        case 2: c = static_cast<uint64_t>(LONG_MAX) - (v % 64); break;
        default: c = v >> 1; break;
        }
        long r = static_cast<long>(c & static_cast<uint64_t>(LONG_MAX));
        return r < lo ? lo : r;
    }

private:
    const uint8_t *d_;
    size_t n_;
    size_t pos_ = 0;
    bool extended_ = false;
    uint64_t state_ = 0, word_ = 0;
    int left_ = 0;
};

inline bool same_bits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

// ---------------------------------------------------------------- value checks
// What a value of each kind must be: a probability lies in [0, 1], a density
// or a magnitude is >= 0 (+inf allowed), and no finite in-domain argument
// gives NaN unless the header says so.
inline void probability(const char *what, double v, double p1, double p2, double p3 = 0)
{
    if (!(v >= 0.0 && v <= 1.0))
        Broken(what, p1, p2, p3);
}

inline void non_negative(const char *what, double v, double p1, double p2, double p3 = 0)
{
    if (!(v >= 0.0))
        Broken(what, p1, p2, p3);
}

inline void not_nan(const char *what, double v, double p1, double p2, double p3 = 0)
{
    if (isnan(v))
        Broken(what, p1, p2, p3);
}

inline void exactly(const char *what, double v, double want, double p1, double p2)
{
    if (!same_bits(v, want))
        Broken(what, p1, p2, v);
}

// The accurate incomplete gamma and beta ratios and distributions of
// nuvmath_ext.h (accurate.cpp), each appended to the family of its classic
// forms.
void AccurateSpecial(Reader &r);
void AccurateDiscrete(Reader &r);
void AccurateContinuous(Reader &r);

}  // namespace nmfuzz

#endif
