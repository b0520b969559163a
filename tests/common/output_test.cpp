// The output sink and the warning codes: every routine that prints gives a
// sink exactly the bytes its streams get without one, stream by stream, in
// the pieces its stdio calls make; each warning that carries on leaves its
// code, with or without a sink.
#include "nuvmath_ext.h"
#include "common/output.h"

#include "capture.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>

#include <float.h>
#include <limits.h>
#include <math.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using nmtest::Capture;
using nmtest::Matrix;

struct Piece {
    int stream;
    std::string text;
};

struct Recorder {
    std::vector<Piece> pieces;
    bool terminated = true;  // every piece followed by a NUL
    std::string on(int stream) const
    {
        std::string s;
        for (const Piece &p : pieces)
            if (p.stream == stream)
                s += p.text;
        return s;
    }
};

void record(int stream, const char *text, size_t length, void *data)
{
    auto *r = static_cast<Recorder *>(data);
    r->pieces.push_back({stream, std::string(text, length)});
    if (text[length] != '\0' || length == 0)
        r->terminated = false;
}

// Installs a recording sink for the lifetime of the object.
struct Sunk {
    Recorder rec;
    Sunk() { nuvmath_set_output(record, &rec); }
    ~Sunk() { nuvmath_set_output(nullptr, nullptr); }
};

double parametric_inv_sqrt(double x, double, double) { return x == 0.0 ? 0.0 : 1.0 / sqrt(x); }

struct Case {
    const char *name;
    std::function<void()> call;
    int warning;  // the code the call leaves (nuvmath_warning_none: none)
};

std::vector<Case> Cases()
{
    static Matrix mixed(2, 2, {1.0, -2.5, nmtest::kInf, nmtest::kNaN});
    static Matrix rect(2, 3, {-DBL_MAX, 0.5, -0.0, 1e300, -nmtest::kInf, 3.0});
    static Matrix m3(3, 3, {1, 0, 0, 0, -DBL_MAX, 0, 0, 0, nmtest::kNaN});
    static Matrix m4(4, 4, {-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    static double v[13] = {1.5, -0.5, 0.0, DBL_MAX, -DBL_MIN, 1, 2, 3, 4, 5, 6, 7, -0.5};
    static Matrix scaled(3, 3, {2, 0, 0, 0, 1, 0, 0, 0, 1});
    static Matrix shear(3, 3, {1, 0.1, 0, 0, 1, 0, 0, 0, 1});
    return {
        {"MatPrint", [] { MatPrint(mixed.p(), 2); }, nuvmath_warning_none},
        {"MatPrint empty", [] { MatPrint(mixed.p(), 0); }, nuvmath_warning_none},
        {"MatPrintRec", [] { MatPrintRec(rect.p(), 2, 3); }, nuvmath_warning_none},
        {"Mat3Print", [] { Mat3Print(m3.p()); }, nuvmath_warning_none},
        {"Mat4Print, the longest line", [] { Mat4Print(m4.p()); }, nuvmath_warning_none},
        {"VecPrint", [] { VecPrint(v, 13); }, nuvmath_warning_none},
        {"VecPrint empty", [] { VecPrint(v, 0); }, nuvmath_warning_none},
        {"VerifyRotMat not normalized", [] { VerifyRotMat(scaled.p(), 1e-6); }, nuvmath_warning_none},
        {"VerifyRotMat not orthogonal", [] { VerifyRotMat(shear.p(), 0.05); }, nuvmath_warning_none},
        {"ClosestRotMatIp", [] {
             Matrix a(3, 3, {1, 0.1, 0, 0, 1, 0, 0, 0, 1});
             ClosestRotMatIp(a.p());
         }, nuvmath_warning_none},
        {"ludcmp zero row", [] {
             Matrix a(3, 3, {1, 2, 3, 0, 0, 0, -1.5, 4, 1e10});
             int index[3];
             double d;
             ludcmp(a.p(), 3, index, &d);
         }, nuvmath_warning_zero_row},
        {"matinv zero row", [] {
             Matrix a(2, 2, {0, 0, 1, 2}), y(2, 2);
             int index[2];
             matinv(a.p(), y.p(), 2, index);
         }, nuvmath_warning_zero_row},
        {"gammp negative", [] { gammp(-1.0, 1.0); }, nuvmath_warning_invalid_argument},
        {"gammq negative", [] { gammq(1.0, -0.25); }, nuvmath_warning_invalid_argument},
        {"gser exhausted", [] { gser(1e6, 1e6 - 1.0); }, nuvmath_warning_series_limit},
        {"gammp through gser", [] { gammp(1e6, 1e6 - 1.0); }, nuvmath_warning_series_limit},
        {"gcf exhausted", [] { gcf(1e7, 1e7 + 1.0); }, nuvmath_warning_fraction_limit},
        {"gammq NaN", [] { gammq(2.0, nmtest::kNaN); }, nuvmath_warning_fraction_limit},
        {"InBeta", [] { InBeta(1e5, 1e5, 0.5); }, nuvmath_warning_inbeta_limit},
        {"integrate_qsimp", [] { integrate_qsimp(parametric_inv_sqrt, 0, 0, 0.0, 1.0); },
         nuvmath_warning_qsimp_limit},
    };
}

TEST(OutputSink, GetsExactlyWhatTheStreamsGet)
{
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.name);
        nuvmath_clear_warning();
        nmtest::Output plain = Capture(c.call);
        EXPECT_EQ(nuvmath_last_warning(), c.warning);
        EXPECT_FALSE(plain.out.empty() && plain.err.empty());

        nuvmath_clear_warning();
        Sunk sunk;
        nmtest::Output through = Capture(c.call);
        EXPECT_EQ(nuvmath_last_warning(), c.warning);
        EXPECT_EQ(through.out, "");  // nothing reached the streams
        EXPECT_EQ(through.err, "");
        EXPECT_EQ(sunk.rec.on(nuvmath_stream_stdout), plain.out);
        EXPECT_EQ(sunk.rec.on(nuvmath_stream_stderr), plain.err);
        EXPECT_TRUE(sunk.rec.terminated);
        for (const Piece &p : sunk.rec.pieces)
            EXPECT_TRUE(p.stream == nuvmath_stream_stdout || p.stream == nuvmath_stream_stderr);
    }
}

// One piece per stdio call: MatPrint's putchar, putchar, printf, puts, putchar.
TEST(OutputSink, OnePiecePerStdioCall)
{
    Matrix one(1, 1, {-2.5});
    Sunk sunk;
    MatPrint(one.p(), 1);
    std::vector<std::string> texts;
    for (const Piece &p : sunk.rec.pieces) {
        EXPECT_EQ(p.stream, nuvmath_stream_stdout);
        texts.push_back(p.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"\n", "[", " -2.50e+00", " ]\n", "\n"}));

    // ludcmp's warning: one fprintf to stderr, one printf per element, a newline.
    sunk.rec.pieces.clear();
    Matrix z(2, 2, {0, 0, 1, 1});
    int index[2];
    double d;
    ludcmp(z.p(), 2, index, &d);
    ASSERT_EQ(sunk.rec.pieces.size(), 4u);
    EXPECT_EQ(sunk.rec.pieces[0].stream, nuvmath_stream_stderr);
    EXPECT_EQ(sunk.rec.pieces[1].text, " 0.000000 ");
    EXPECT_EQ(sunk.rec.pieces[3].text, "\n");
}

TEST(OutputSink, LongPiecesComeInConsecutiveParts)
{
    for (size_t n : {size_t{1}, nuvmath::kPieceMax - 1, nuvmath::kPieceMax, nuvmath::kPieceMax + 1,
                     2 * nuvmath::kPieceMax + 904}) {
        SCOPED_TRACE(n);
        std::string text;
        for (size_t i = 0; i < n; i++)
            text += static_cast<char>('a' + i % 26);
        Sunk sunk;
        nuvmath::Console().print(nuvmath::Stream::err, "%s", text.c_str());
        EXPECT_EQ(sunk.rec.on(nuvmath_stream_stderr), text);
        EXPECT_EQ(sunk.rec.pieces.size(), (n + nuvmath::kPieceMax - 1) / nuvmath::kPieceMax);
        for (const Piece &p : sunk.rec.pieces)
            EXPECT_LE(p.text.size(), nuvmath::kPieceMax);
        EXPECT_TRUE(sunk.rec.terminated);
    }
}

TEST(OutputSink, SetGetAndRestore)
{
    Recorder a;
    EXPECT_EQ(nuvmath_get_output(nullptr), nullptr);
    nuvmath_set_output(record, &a);
    void *data = nullptr;
    EXPECT_EQ(nuvmath_get_output(&data), &record);
    EXPECT_EQ(data, &a);
    nuvmath_set_output(nullptr, &a);  // the data of no sink is dropped
    EXPECT_EQ(nuvmath_get_output(&data), nullptr);
    EXPECT_EQ(data, nullptr);
    double v = 1.0;
    nmtest::Output o = Capture([&] { VecPrint(&v, 1); });
    EXPECT_EQ(o.out, "    0 [  1.00000000e+00 ]\n\n");
    EXPECT_TRUE(a.pieces.empty());
}

TEST(WarningCodes, KeptUntilClearedNotResetBySuccess)
{
    nuvmath_clear_warning();
    Capture([] { gammp(-1.0, 1.0); });
    EXPECT_EQ(nuvmath_last_warning(), nuvmath_warning_invalid_argument);
    EXPECT_GT(gammp(2.0, 1.0), 0.0);  // warns of nothing
    EXPECT_EQ(nuvmath_last_warning(), nuvmath_warning_invalid_argument);
    nuvmath_clear_warning();
    EXPECT_EQ(nuvmath_last_warning(), nuvmath_warning_none);
    // The re-entrant Simpson form reports through its status, not a warning.
    int status = 0;
    nuvmath_qsimp_r(parametric_inv_sqrt, 0, 0, 0.0, 1.0, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(nuvmath_last_warning(), nuvmath_warning_none);
}

// The code is set before the message is printed: a sink can tag the text.
TEST(WarningCodes, ReadableFromTheSink)
{
    static int seen;
    seen = -1;
    nuvmath_clear_warning();
    nuvmath_set_output([](int, const char *, size_t, void *) { seen = nuvmath_last_warning(); }, nullptr);
    InBeta(1e5, 1e5, 0.5);
    nuvmath_set_output(nullptr, nullptr);
    EXPECT_EQ(seen, nuvmath_warning_inbeta_limit);
}

// The classic fatal messages, with no error handler, go to the sink too, the
// perror line formatted as perror writes it; the process still ends with
// exit(1). The sink here writes each piece to the other stream's file
// descriptor, so that a child's streams, swapped, must equal those of a child
// without a sink: the bytes came through the sink, with their streams.
void swapped(int stream, const char *text, size_t length, void *)
{
    ssize_t w = write(stream == nuvmath_stream_stdout ? 2 : 1, text, length);
    (void)w;
}

TEST(OutputSink, ClassicFatalMessages)
{
    struct Fatal {
        const char *name;
        std::function<void()> call;
    };
    const Fatal cases[] = {
        {"MatAlloc overflow", [] { MatAlloc(INT_MAX, 2); }},
        {"MatIntInit overflow", [] { MatIntInit(65536, 65536); }},
        {"Mat3DInit overflow", [] { Mat3DInit(1 << 16, 1 << 16, 2); }},
        {"cholesky", [] {
             Matrix a(2, 2, {1, 2, 2, 1});
             double p[2];
             cholesky(a.p(), 2, p);
         }},
        {"gser", [] { gser(1.0, -1.0); }},
        {"betai", [] { betai(1.0, 1.0, 2.0); }},
    };
    for (const Fatal &c : cases) {
        SCOPED_TRACE(c.name);
        nmtest::ChildResult plain = nmtest::RunChild(c.call);
        nmtest::ChildResult through = nmtest::RunChild([&] {
            nuvmath_set_output(swapped, nullptr);
            c.call();
        });
        ASSERT_TRUE(plain.exited);
        EXPECT_EQ(plain.status, 1);
        ASSERT_TRUE(through.exited);
        EXPECT_EQ(through.status, 1);
        EXPECT_FALSE(plain.out.empty() && plain.err.empty());
        EXPECT_EQ(through.out, plain.err);
        EXPECT_EQ(through.err, plain.out);
    }
}

}  // namespace
