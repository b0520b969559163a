// The test command's exploration: a fixed set of mutations of the committed
// inputs, run through the invariants with no coverage feedback, so that the
// inputs tried are a function of the tree and the seed alone (libFuzzer's own
// runs, even with a fixed seed, choose differently from run to run once its
// corpus has grown). Built in the fuzz configuration, without libFuzzer's
// driver, with the same sanitizers.
//
// Usage: nuvmath_fuzz_mutate SEED MUTATIONS_PER_INPUT ARTIFACT INPUT...
// An input that crashes or breaks an invariant is written to ARTIFACT (replay
// it with nuvmath_fuzz for the whole report).
#include "invariants.h"

#include <fcntl.h>
#include <gsl/gsl_errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

// The quicksorts' clock, fixed as in the libFuzzer target.
extern "C" time_t time(time_t *t) noexcept
{
    const time_t fixed = 1000000000;
    if (t)
        *t = fixed;
    return fixed;
}

extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

std::vector<uint8_t> current;
const char *artifact = nullptr;
int saved_err = -1;

// Writes the input being run; called on a signal or by a sanitizer's report.
void save_current()
{
    int fd = open(artifact, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        (void)!write(fd, current.data(), current.size());
        close(fd);
    }
    if (saved_err >= 0) {
        dup2(saved_err, 2);
        static const char msg[] = "an input broke an invariant or crashed: saved as the artifact\n";
        (void)!write(2, msg, sizeof msg - 1);
    }
}

void on_signal(int sig)
{
    save_current();
    signal(sig, SIG_DFL);
    raise(sig);
}

uint64_t state;
uint64_t next()
{
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// One to four edits: a flipped bit, a random byte, a double of an awkward
// value written over eight bytes, an inserted or erased byte, another family.
void mutate(std::vector<uint8_t> &in)
{
    static const double awkward[] = {0.0, -0.0, 1e-310, -1e-310, 4.9e-324, 1e-300, 1e300, -1e300,
                                     1.7976931348623157e308, __builtin_inf(), -__builtin_inf(),
                                     __builtin_nan(""), 1.0, -1.0, 0.5, 1e10, 1e18, 2.2250738585072014e-308};
    int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; e++) {
        if (in.empty())
            in.push_back(0);
        const size_t at = next() % in.size();
        switch (next() % 6) {
        case 0: in[at] ^= static_cast<uint8_t>(1u << (next() % 8)); break;
        case 1: in[at] = static_cast<uint8_t>(next()); break;
        case 2: {
            const double v = awkward[next() % (sizeof awkward / sizeof awkward[0])];
            if (in.size() < at + 9)
                in.resize(at + 9, 0);
            in[at] = 0;  // a byte below 32: the reader takes the next double raw
            memcpy(&in[at + 1], &v, sizeof v);
            break;
        }
        case 3: in.insert(in.begin() + static_cast<long>(at), static_cast<uint8_t>(next())); break;
        case 4: if (in.size() > 1) in.erase(in.begin() + static_cast<long>(at)); break;
        default: in[0] = static_cast<uint8_t>(next() % 8); break;
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s SEED MUTATIONS_PER_INPUT ARTIFACT INPUT...\n", argv[0]);
        return 2;
    }
    state = strtoull(argv[1], nullptr, 10);
    const long per_input = strtol(argv[2], nullptr, 10);
    artifact = argv[3];
    gsl_set_error_handler_off();
    // SIGTERM: the test command stops a run that hangs and keeps the input.
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM})
        signal(sig, on_signal);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(save_current);
    // The library's own output (printing routines, warnings) is not judged
    // here; a failing input's report comes from replaying the artifact.
    const int devnull = open("/dev/null", O_WRONLY);
    saved_err = dup(2);
    fflush(stdout);
    dup2(devnull, 1);
    dup2(devnull, 2);
    long runs = 0;
    for (int i = 4; i < argc; i++) {
        FILE *f = fopen(argv[i], "rb");
        if (!f) {
            perror(argv[i]);
            return 2;
        }
        std::vector<uint8_t> seed;
        int c;
        while ((c = fgetc(f)) != EOF)
            seed.push_back(static_cast<uint8_t>(c));
        fclose(f);
        for (long k = 0; k < per_input; k++) {
            current = seed;
            mutate(current);
            nmfuzz::RunOne(current.data(), current.size());
            runs++;
        }
    }
    dup2(saved_err, 2);
    fprintf(stderr, "%ld mutated inputs kept the invariants\n", runs);
    return 0;
}
