#pragma once

namespace Pagora {

// A counter that numbers objects from 0. All living generators are listed, so that numbering can start afresh
// everywhere at once. For one thread at a time.
class CUniqueIdGenerator {
public:
    CUniqueIdGenerator();
    CUniqueIdGenerator(const CUniqueIdGenerator&) = delete;
    CUniqueIdGenerator& operator=(const CUniqueIdGenerator&) = delete;
    ~CUniqueIdGenerator();

    // Running out of numbers is an internal error.
    int Next();

    static void ResetAll();

private:
    int next = 0;
};

} // namespace Pagora
