/*
 * Gives libFuzzer its entry points and turns each exception that the target does not document into
 * an abort, so that the fuzzer keeps the input as a crash.
 */
#include "Tests/Fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

// PAGORA_FUZZ_SEEDS names a folder: the target writes its seeds there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("PAGORA_FUZZ_SEEDS")) {
        Pagora::Testing::WriteFuzzSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Pagora::Testing;
    // The targets read the first byte unchecked to choose what to load, so an empty input must
    // stop here.
    if (size == 0)
        return 0;
    const std::span<const uint8_t> input{data, size};
    try {
        LoadFuzzInput(input);
    } catch (const Korv::CCheckException& error) {
        if (IsDocumentedRefusal(error, input))
            return 0;
        std::fprintf(stderr, "undocumented check error: %s\n", error.what());
        std::abort();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exception %s\n", error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "unknown exception\n");
        std::abort();
    }
    return 0;
}
