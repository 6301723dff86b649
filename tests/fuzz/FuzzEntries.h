#pragma once
// The fuzz entry points: one per reader of outside input, each taking the raw bytes the way
// the app meets them (a file in a folder, a reply body, a header). The libFuzzer targets and
// the corpus replay in the test suite call the same functions. An entry aborts when it sees
// something the app must never do (a file written outside the book folder); the sanitizers
// report the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzentry {

struct Entry {
    const char* name;
    void (*run)(const uint8_t* data, std::size_t size);
};

const std::vector<Entry>& entries();
const Entry* find(const std::string& name);

// The engine state every entry needs (a director, a scratch folder); once per process.
void setUp();

} // namespace fuzzentry
