#pragma once

namespace Pagora {

// A counter that numbers objects, from 0 unless told otherwise. All living generators are listed, so that numbering can
// start afresh everywhere at once. For one thread at a time.
class CUniqueIdGenerator {
public:
    explicit CUniqueIdGenerator(int first = 0);
    CUniqueIdGenerator(const CUniqueIdGenerator&) = delete;
    CUniqueIdGenerator& operator=(const CUniqueIdGenerator&) = delete;
    ~CUniqueIdGenerator();

    // After the largest int it starts again at 0.
    int Next();

    // Each generator starts again from its first number.
    static void ResetAll();

private:
    int first;
    int next;
};

} // namespace Pagora
