// One libFuzzer target; ZUVO_FUZZ_TARGET names its entry.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntries.h"

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzentry::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Looked up on the first input only; the pointer stays valid because the entry list is a
    // static.
    static const fuzzentry::Entry* entry = fuzzentry::find(ZUVO_FUZZ_TARGET);
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry %s\n", ZUVO_FUZZ_TARGET);
        std::abort();
    }
    entry->run(data, size);
    return 0;
}
