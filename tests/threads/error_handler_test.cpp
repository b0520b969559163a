// The error handler on several threads at once: fatal conditions met on
// many threads together all reach the one handler, each thread's last error
// is its own, and the handler may be replaced while other threads report.
// A ThreadSanitizer build must report nothing.
#include "nuvmath_ext.h"

#include <gtest/gtest.h>

#include <math.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 300;

std::atomic<int> g_first{0}, g_second{0};

void CountFirst(const char *, const char *, int code)
{
    if (code == nuvmath_error_not_positive_definite)
        g_first++;
}

void CountSecond(const char *, const char *, int code)
{
    if (code == nuvmath_error_not_positive_definite)
        g_second++;
}

// Alternately a matrix that is not positive definite and one that is; the
// first must give NaN and this thread's code, the second a factor and no
// change to the code until the thread clears it.
bool FactorTwice()
{
    double block[4], *rows[2] = {block, block + 2}, p[2];
    block[0] = 1, block[1] = 2, block[2] = 2, block[3] = 1;
    nuvmath_clear_error();
    cholesky(rows, 2, p);
    bool ok = isnan(p[0]) && isnan(p[1]) && nuvmath_last_error() == nuvmath_error_not_positive_definite;
    block[0] = 4, block[1] = 2, block[2] = 2, block[3] = 3;
    cholesky(rows, 2, p);
    ok = ok && p[0] == 2.0 && nuvmath_last_error() == nuvmath_error_not_positive_definite;
    nuvmath_clear_error();
    return ok && nuvmath_last_error() == nuvmath_error_none;
}

}  // namespace

TEST(ErrorHandlerThreads, EveryThreadReachesTheHandlerAndKeepsItsOwnCode)
{
    ASSERT_EQ(nuvmath_set_error_handler(CountFirst), nullptr);
    g_first = 0;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < kRounds; i++)
                if (!FactorTwice())
                    wrong++;
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(nuvmath_set_error_handler(nullptr), CountFirst);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_first.load(), kThreads * kRounds);
    EXPECT_EQ(nuvmath_last_error(), nuvmath_error_none);  // none met on this thread
}

// One thread swaps between two handlers while the others report: every
// report reaches one of the two, none is lost and none prints.
TEST(ErrorHandlerThreads, HandlerReplacedWhileOthersReport)
{
    ASSERT_EQ(nuvmath_set_error_handler(CountFirst), nullptr);
    g_first = 0;
    g_second = 0;
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread swapper([&done, &wrong] {
        nuvmath_error_handler *next = CountSecond;
        while (!done.load()) {
            nuvmath_error_handler *previous = nuvmath_set_error_handler(next);
            if (previous != CountFirst && previous != CountSecond)
                wrong++;
            next = previous;
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads - 1; t++)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < kRounds; i++)
                if (!FactorTwice())
                    wrong++;
        });
    for (auto &th : threads)
        th.join();
    done = true;
    swapper.join();
    nuvmath_error_handler *last = nuvmath_set_error_handler(nullptr);
    EXPECT_TRUE(last == CountFirst || last == CountSecond);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_first.load() + g_second.load(), (kThreads - 1) * kRounds);
}
