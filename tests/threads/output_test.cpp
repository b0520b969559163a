// The output sink and the warning codes on several threads at once: each
// thread's pieces reach the sink on that thread, whole and in order; each
// thread's last warning is its own; and the sink may be swapped while other
// threads print, a piece never going to one sink with the other's data.
// A ThreadSanitizer build must report nothing.
#include "nuvmath_ext.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 200;

thread_local std::string t_out, t_err;

struct Tag {
    std::atomic<long> pieces{0};
};
Tag g_a, g_b;
std::atomic<int> g_mismatch{0};

void SinkA(int stream, const char *text, size_t length, void *data)
{
    if (data != &g_a)
        g_mismatch++;
    g_a.pieces++;
    (stream == nuvmath_stream_stdout ? t_out : t_err).append(text, length);
}

void SinkB(int stream, const char *text, size_t length, void *data)
{
    if (data != &g_b)
        g_mismatch++;
    g_b.pieces++;
    (stream == nuvmath_stream_stdout ? t_out : t_err).append(text, length);
}

// What VecPrint writes for v[0..n-1], by the layout it documents.
std::string VecPrinted(const double *v, int n)
{
    std::string s;
    char line[64];
    for (int i = 0; i < n; i++) {
        snprintf(line, sizeof line, " %4d [ % 14.8e ]\n", i, v[i]);
        s += line;
    }
    return s + "\n";
}

// One thread's round: a print of its own values, then a warning of a kind
// that depends on the thread, checked by its text and its code.
bool Round(int thread, int round)
{
    double v[3] = {thread + 0.5, -round * 0.25, thread * 1e-3 + round};
    t_out.clear();
    t_err.clear();
    nuvmath_clear_warning();
    VecPrint(v, 3);
    bool ok = t_out == VecPrinted(v, 3) && t_err.empty() && nuvmath_last_warning() == nuvmath_warning_none;
    t_out.clear();
    if (thread % 2 == 0) {
        gammq(1.0, -thread - 1.0);
        char want[96];
        snprintf(want, sizeof want, "\n ERROR13: Invalid arguments in gammq(): a:%e x:%e. \n", 1.0, -thread - 1.0);
        ok = ok && t_err == want && nuvmath_last_warning() == nuvmath_warning_invalid_argument;
    } else {
        double block[4] = {0, 0, 1, 2}, *rows[2] = {block, block + 2}, d;
        int index[2];
        ludcmp(rows, 2, index, &d);
        ok = ok && t_err == "\nERROR: Singular Matrix in Routine ludcmp()\n" && t_out == " 0.000000  0.000000 \n" &&
             nuvmath_last_warning() == nuvmath_warning_zero_row;
    }
    return ok;
}

}  // namespace

TEST(OutputSinkThreads, PiecesAndWarningCodesStayWithTheirThread)
{
    nuvmath_set_output(SinkA, &g_a);
    g_mismatch = 0;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([t, &wrong] {
            for (int r = 0; r < kRounds; r++)
                if (!Round(t, r))
                    wrong++;
        });
    for (auto &th : threads)
        th.join();
    nuvmath_set_output(nullptr, nullptr);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_mismatch.load(), 0);
}

TEST(OutputSinkThreads, SwappedWhileOthersPrint)
{
    nuvmath_set_output(SinkA, &g_a);
    g_a.pieces = 0;
    g_b.pieces = 0;
    g_mismatch = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([t, &wrong, &stop] {
            for (int r = 0; !stop.load() || r < kRounds; r++)
                if (!Round(t, r))
                    wrong++;
        });
    for (int i = 0; i < 2000; i++) {
        if (i % 2 == 0)
            nuvmath_set_output(SinkB, &g_b);
        else
            nuvmath_set_output(SinkA, &g_a);
    }
    stop = true;
    for (auto &th : threads)
        th.join();
    nuvmath_set_output(nullptr, nullptr);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_mismatch.load(), 0);
    EXPECT_GT(g_a.pieces.load() + g_b.pieces.load(), 0);
}
