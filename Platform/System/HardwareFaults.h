// Lets a thread turn its own hardware faults into exceptions. The faulting code must be compiled with
// -fnon-call-exceptions; a fault inside a noexcept function still ends the process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace System {

// The two top bits are the severity: both are set for an error.
enum class TExceptionCode : uint32_t {
    DatatypeMisalignment = 0x80000002,
    Breakpoint = 0x80000003,
    AccessViolation = 0xC0000005,
    InPageError = 0xC0000006,
    InvalidHandle = 0xC0000008,
    NoMemory = 0xC0000017,
    IllegalInstruction = 0xC000001D,
    ArrayBoundsExceeded = 0xC000008C,
    FloatDenormalOperand = 0xC000008D,
    FloatDivideByZero = 0xC000008E,
    FloatInexactResult = 0xC000008F,
    FloatInvalidOperation = 0xC0000090,
    FloatOverflow = 0xC0000091,
    FloatStackCheck = 0xC0000092,
    FloatUnderflow = 0xC0000093,
    IntegerDivideByZero = 0xC0000094,
    IntegerOverflow = 0xC0000095,
    PrivilegedInstruction = 0xC0000096,
    StackOverflow = 0xC00000FD,
    FloatMultipleFaults = 0xC00002B4,
    FloatMultipleTraps = 0xC00002B5,
    LanguageException = 0xE06D7363
};

enum class TAccessKind : uintptr_t { Read = 0, Write = 1, Unknown = 2, Execute = 8 };

struct CExceptionRecord {
    static constexpr int MaxParameterCount = 15;

    TExceptionCode Code{};
    // Of the faulting instruction.
    uintptr_t Address = 0;
    // An access violation has two: the TAccessKind and the address accessed. An in-page error adds a status.
    int ParameterCount = 0;
    std::array<uintptr_t, MaxParameterCount> Parameters{};
    // The control and status word of the vector unit (MXCSR), where the processor has one.
    std::optional<uint32_t> FloatState;
};

// Runs on the faulting thread, and either throws or returns to decline the fault.
using CFaultFilter = void (*)(const CExceptionRecord& record);

// While it lives, the SIGSEGV, SIGBUS, SIGFPE and SIGILL that this thread's instructions cause go to the filter. Those
// that are declined, are sent rather than caused, or arise on an unguarded thread get the handling that the host had
// set, which is put back when the last guard of the process ends. Guards nest.
class CFaultGuard {
public:
    explicit CFaultGuard(CFaultFilter filter);
    CFaultGuard(const CFaultGuard&) = delete;
    CFaultGuard& operator=(const CFaultGuard&) = delete;
    ~CFaultGuard();

private:
    CFaultFilter outerFilter;
    class CSignalStack;
    std::unique_ptr<CSignalStack> signalStack;
};

} // namespace System
