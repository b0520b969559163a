// Docstring entries that many functions share, each written once. A
// docstring names one on a line of its own as {key}; doc() returns the text
// with every such line replaced by the entry (numpy's layout: the name or
// type, then its description indented by four), so help() shows each
// function its whole text. An unknown key stops the import, naming it.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nuvmath_py {

struct DocEntry {
    std::string_view key, text;
};

inline constexpr DocEntry kDocEntries[] = {
    // Parameters
    {"a square", "a : array_like, shape (n, n)\n    Square matrix."},
    {"a 3x3", "a : array_like, shape (3, 3)\n    The matrix."},
    {"a values", "a : array_like, shape (n,)\n    The values."},
    {"tol", "tol : float\n    The bound."},
    {"a b (m, n)", "a : array_like, shape (m, n)\n    First matrix.\nb : array_like, shape (m, n)\n    Second matrix."},
    // Raises
    {"real dtype", "TypeError\n    A non-real dtype."},
    {"not square", "ValueError\n    Not square."},
    {"not square or empty", "ValueError\n    Not square, or empty."},
    {"not 3x3", "ValueError\n    Not 3 x 3."},
    {"not 1-D", "ValueError\n    Not 1-D."},
    {"wrong shapes", "ValueError\n    Wrong shapes."},
    {"shapes differ", "ValueError\n    Shapes differ."},
    {"no scratch", "NuvmathMemoryError\n    Scratch storage could not be allocated."},
    {"gsl error", "GSLError\n    GSL reported an error."},
};

// Keeps a built text for the life of the module: the pointer handed to
// pybind11 stays good however long it holds on to it.
inline const char *keep(std::string s)
{
    static std::deque<std::string> kept;
    kept.push_back(std::move(s));
    return kept.back().c_str();
}

inline const char *doc(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const bool last = end == std::string_view::npos;
        if (line.size() > 2 && line.front() == '{' && line.back() == '}') {
            const std::string_view key = line.substr(1, line.size() - 2);
            const DocEntry *e = nullptr;
            for (const DocEntry &d : kDocEntries)
                if (d.key == key)
                    e = &d;
            if (!e)
                throw std::logic_error("docstring entry {" + std::string(key) + "} is not in docstrings.h");
            out += e->text;
        } else {
            out += line;
        }
        if (last)
            break;
        out += '\n';
        text.remove_prefix(end + 1);
    }
    return keep(std::move(out));
}

}  // namespace nuvmath_py
