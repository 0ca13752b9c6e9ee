#pragma once
// What a fuzz target checks beyond "no crash": a broken promise ends the run with its name, so libFuzzer
// keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

inline void require(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "broken promise: %s\n", what);
        abort();
    }
}
