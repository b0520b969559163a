// Every input of the committed fuzz corpus (fuzz/corpus) and of the findings
// corpus (fuzz/regressions: each input that once broke an invariant), run
// through the fuzz target's invariants by this build's compiler and flags.
// The fuzzer itself is built with clang; this replays the same inputs in the
// gcc builds, the sanitizer build included. Each input runs in a child
// process, as the fuzzer would see it: a broken invariant aborts, a crash is
// a signal, a hang is stopped by the child's time limit.
#include "capture.h"
#include "invariants.h"
#include "memcheck.h"

#include <gsl/gsl_errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char *corpus)
{
    std::vector<fs::path> files;
    const fs::path dir = fs::path(NUVMATH_FUZZ_DIR) / corpus;
    if (fs::is_directory(dir))
        for (const auto &e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> Read(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs every input; returns how many ran, and fails the test for each input
// that did not return normally, naming it and quoting the child's last words.
size_t Replay(const char *corpus)
{
    const std::vector<fs::path> files = Inputs(corpus);
    for (const fs::path &p : files) {
        const std::vector<uint8_t> input = Read(p);
        // A hang guard, far above the few milliseconds an input takes.
        const nmtest::ChildResult r = nmtest::RunChild(
            [&] {
                // As the fuzz target starts: GSL's errors return to the library.
                gsl_set_error_handler_off();
                nmfuzz::RunOne(input.data(), input.size());
            },
            120.0);
        const std::string tail = r.err.size() > 2000 ? r.err.substr(r.err.size() - 2000) : r.err;
        EXPECT_TRUE(r.exited && r.status == 0)
            << corpus << "/" << p.filename().string() << (r.timed_out ? ": did not return" : "")
            << (r.signal ? ": signal " + std::to_string(r.signal) : "") << "\n"
            << tail;
    }
    return files.size();
}

TEST(FuzzCorpus, EveryCommittedInputKeepsTheInvariants)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    EXPECT_GT(Replay("corpus"), 100u) << "fuzz/corpus is missing or nearly empty";
}

TEST(FuzzCorpus, EveryPastFindingKeepsTheInvariants)
{
    EXPECT_GT(Replay("regressions"), 0u) << "fuzz/regressions is missing or empty";
}

}  // namespace
