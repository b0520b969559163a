/* A host of the extension interface written in C11: the header must compile
 * cleanly in strict C, generator objects placed the ways a host places them
 * (static, on the stack, inside its own struct, copied) must behave, and the
 * user-data integrands must take a C callback and its data. */
#include "nuvmath_ext.h"

#include <stdio.h>
#include <string.h>

static nuvmath_mt19937 file_scope; /* zero at load, so unseeded */

/* x^k for the exponent k that data points at. */
static double power(double x, void *data)
{
    int k = *(const int *)data;
    double p = 1.0;
    for (int i = 0; i < k; i++)
        p *= x;
    return p;
}

struct host_worker {
    int id;
    nuvmath_mt19937 rng;
};

/* A sink that keeps the pieces meant for standard output. */
struct sink_text {
    char text[64];
    size_t used;
    int pieces;
};

static void keep(int stream, const char *text, size_t length, void *data)
{
    struct sink_text *t = data;
    if (stream == nuvmath_stream_stdout && t->used + length < sizeof t->text) {
        memcpy(t->text + t->used, text, length);
        t->used += length;
        t->text[t->used] = '\0';
    }
    t->pieces++;
}

int main(void)
{
    int fails = 0;
    struct host_worker w;
    memset(&w, 0, sizeof w);
    fails += nuvmath_mt_int32(&file_scope) != 3499211612UL;
    fails += nuvmath_mt_int32(&w.rng) != 3499211612UL;

    /* A copy continues the same stream independently. */
    nuvmath_mt19937 copy = file_scope;
    fails += nuvmath_mt_int32(&copy) != nuvmath_mt_int32(&file_scope);

    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    nuvmath_mt_seed_array(&w.rng, key, 4);
    fails += nuvmath_mt_int32(&w.rng) != 1067595299UL;

    double u[3];
    nuvmath_mt_seed(&w.rng, 5489UL);
    nuvmath_mt_fill_real2(&w.rng, u, 3);
    fails += u[0] != 3499211612.0 * 0x1p-32 || u[2] != 3890346734.0 * 0x1p-32;

    /* A saved state (arrays of 624 words in C) restores the stream, and a
     * jumped copy moves on: the saved words then differ from its own. */
    uint32_t saved[624];
    int pos = -1;
    nuvmath_mt_get_state(&w.rng, saved, &pos);
    fails += pos != 3;
    unsigned long next = nuvmath_mt_int32(&w.rng);
    nuvmath_mt19937 restored = {0};
    fails += nuvmath_mt_set_state(&restored, saved, pos) != nuvmath_mt_state_ok;
    fails += nuvmath_mt_int32(&restored) != next;
    nuvmath_mt_jump(&restored, 128);
    fails += memcmp(restored.state, saved, sizeof saved) == 0;
    fails += nuvmath_mt_set_state(&restored, saved, 625) != nuvmath_mt_state_bad_position;
    fails += nuvmath_mt_bounded(&restored, 6) >= 6;

    /* Simpson and Romberg are exact on a cubic; the data reaches the callback. */
    int k = 3, status = 7;
    fails += nuvmath_qsimp_data(power, &k, 0.0, 2.0, &status) != 4.0 || status != 0;
    status = 7;
    fails += nuvmath_romberg_data(power, &k, 0.0, 2.0, 1e-12, 10, &status) != 4.0 || status != 0;
    double estimate = -1.0;
    fails += nuvmath_trapzd_data(power, &k, 0.0, 2.0, 1, &estimate) != 8.0 || estimate != 8.0;

    /* The output sink and the warning codes from C. */
    struct sink_text t = {{0}, 0, 0};
    double v = -0.5;
    nuvmath_set_output(keep, &t);
    void *data = NULL;
    fails += nuvmath_get_output(&data) != keep || data != &t;
    VecPrint(&v, 1);
    nuvmath_clear_warning();
    fails += gammp(-1.0, 1.0) != 0.0 || nuvmath_last_warning() != nuvmath_warning_invalid_argument;
    nuvmath_set_output(NULL, NULL);
    fails += strcmp(t.text, "    0 [ -5.00000000e-01 ]\n\n") != 0 || t.pieces != 3;

    if (fails) {
        fprintf(stderr, "C extension host: %d check(s) failed\n", fails);
        return 1;
    }
    return 0;
}
