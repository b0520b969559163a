// Console printing of matrices and vectors. Each layout is fixed to the byte;
// numbers are rendered by printf's conversions so that Inf and NaN print as
// the C library writes them. Every routine ends with fflush(NULL). All output
// goes through the console layer (common/output.h): the stdio calls named
// there, or the host's sink.
#include "nuvmath.h"
#include "common/output.h"

using nuvmath::Console;
using nuvmath::Stream;

extern "C" {

void MatPrint(double **m, int n)
{
    Console c;
    c.put_char(Stream::out, '\n');
    for (int i = 0; i < n; i++) {
        c.put_char(Stream::out, '[');
        for (int j = 0; j < n; j++)
            c.print(Stream::out, " % 8.2e", m[i][j]);
        c.put_line(" ]");
    }
    c.put_char(Stream::out, '\n');
    c.flush_all();
}

void MatPrintRec(double **m, int rows, int cols)
{
    Console c;
    c.put_char(Stream::out, '\n');
    for (int i = 0; i < rows; i++) {
        c.put_text(Stream::out, " [");
        for (int j = 0; j < cols; j++)
            c.print(Stream::out, " % 14.8f", m[i][j]);
        c.put_text(Stream::out, " ]\n");
    }
    c.put_char(Stream::out, '\n');
    c.flush_all();
}

void Mat3Print(double **m)
{
    Console c;
    c.put_char(Stream::out, '\n');
    for (int i = 0; i < 3; i++)
        c.print(Stream::out, " [ % 14.8f % 14.8f % 14.8f ]\n", m[i][0], m[i][1], m[i][2]);
    c.flush_all();
}

void Mat4Print(double **m)
{
    Console c;
    c.put_char(Stream::out, '\n');
    for (int i = 0; i < 4; i++)
        c.print(Stream::out, " [ % 14.8f % 14.8f % 14.8f % 14.8f ]\n", m[i][0], m[i][1], m[i][2], m[i][3]);
    c.put_char(Stream::out, '\n');
    c.flush_all();
}

void VecPrint(double *v, int n)
{
    Console c;
    for (int i = 0; i < n; i++)
        c.print(Stream::out, " %4d [ % 14.8e ]\n", i, v[i]);
    c.put_char(Stream::out, '\n');
    c.flush_all();
}

}  // extern "C"
