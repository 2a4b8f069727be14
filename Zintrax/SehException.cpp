#include "Zintrax/SehException.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

namespace Zintrax {

namespace {

using Korv::CMessage;
using System::CExceptionRecord;
using System::TAccessKind;
using System::TExceptionCode;
using enum System::TExceptionCode;

constexpr std::pair<TExceptionCode, CMessage> Descriptions[] = {
    {DatatypeMisalignment, {"MSG_ZX_SEH_EXCEPTION_DATATYPE_MISALIGNMENT", "Misaligned data."}},
    {Breakpoint, {"MSG_ZX_SEH_EXCEPTION_BREAKPOINT", "Breakpoint."}},
    {AccessViolation, {"MSG_ZX_SEH_EXCEPTION_ACCESS_VIOLATION", "Access violation."}},
    {InPageError, {"MSG_ZX_SEH_EXCEPTION_IN_PAGE_ERROR", "A memory page cannot be loaded."}},
    {InvalidHandle, {"MSG_ZX_SEH_EXCEPTION_INVALID_HANDLE", "Invalid handle."}},
    {NoMemory, {"MSG_ZX_SEH_EXCEPTION_NO_MEMORY", "Out of memory."}},
    {IllegalInstruction, {"MSG_ZX_SEH_EXCEPTION_ILLEGAL_INSTRUCTION", "Illegal instruction."}},
    {ArrayBoundsExceeded, {"MSG_ZX_SEH_EXCEPTION_ARRAY_BOUNDS_EXCEEDED", "Array bounds exceeded."}},
    {FloatDenormalOperand, {"MSG_ZX_SEH_EXCEPTION_FLT_DENORMAL_OPERAND", "Denormal operand."}},
    {FloatDivideByZero, {"MSG_ZX_SEH_EXCEPTION_FLT_DIVIDE_BY_ZERO", "Floating-point division by zero."}},
    {FloatInexactResult, {"MSG_ZX_SEH_EXCEPTION_FLT_INEXACT_RESULT", "Inexact floating-point result."}},
    {FloatInvalidOperation, {"MSG_ZX_SEH_EXCEPTION_FLT_INVALID_OPERATION", "Invalid floating-point operation."}},
    {FloatOverflow, {"MSG_ZX_SEH_EXCEPTION_FLT_OVERFLOW", "Floating-point overflow."}},
    {FloatStackCheck, {"MSG_ZX_SEH_EXCEPTION_FLT_STACK_CHECK", "Floating-point stack fault."}},
    {FloatUnderflow, {"MSG_ZX_SEH_EXCEPTION_FLT_UNDERFLOW", "Floating-point underflow."}},
    {IntegerDivideByZero, {"MSG_ZX_SEH_EXCEPTION_INT_DIVIDE_BY_ZERO", "Integer division by zero."}},
    {IntegerOverflow, {"MSG_ZX_SEH_EXCEPTION_INT_OVERFLOW", "Integer overflow."}},
    {PrivilegedInstruction, {"MSG_ZX_SEH_EXCEPTION_PRIV_INSTRUCTION", "Privileged instruction."}},
    {StackOverflow, {"MSG_ZX_SEH_EXCEPTION_STACK_OVERFLOW", "Stack overflow."}},
    {FloatMultipleFaults, {"MSG_ZX_SEH_EXCEPTION_FLOAT_MULTIPLE_FAULTS", "Several floating-point faults."}},
    {FloatMultipleTraps, {"MSG_ZX_SEH_EXCEPTION_FLOAT_MULTIPLE_TRAPS", "Several floating-point traps."}},
    {LanguageException, {"MSG_ZX_SEH_EXCEPTION_MICROSOFT_CPP", "C++ exception."}},
};

constexpr CMessage GenericDescription{"MSG_ZX_SEH_EXCEPTION_GENERIC_DESCRIPTION", "Hardware fault %0."};
constexpr CMessage GenericAddress{"MSG_ZX_SEH_EXCEPTION_GENERIC_ADDRESS", "Instruction address: %0"};
constexpr CMessage GenericParams{"MSG_ZX_SEH_EXCEPTION_GENERIC_PARAMS", "Parameters:"};

constexpr CMessage InPageErrorWithParams{"MSG_ZX_SEH_EXCEPTION_IN_PAGE_ERROR_WITH_PARAMS",
    "The instruction at %0 needs the memory at %1, whose page cannot be loaded (status %2)."};
constexpr CMessage AccessViolationWithParams{"MSG_ZX_SEH_EXCEPTION_ACCESS_VIOLATION_WITH_PARAMS",
    "Access violation: the instruction at %0 cannot %2 the memory at %1."};
constexpr CMessage ReadFault{"MSG_ZX_SEH_EXCEPTION_ACCESS_VIOLATION_READ_FAULT", "read"};
constexpr CMessage WriteFault{"MSG_ZX_SEH_EXCEPTION_ACCESS_VIOLATION_WRITE_FAULT", "write"};
constexpr CMessage ExecuteFault{"MSG_ZX_SEH_EXCEPTION_ACCESS_VIOLATION_EXECUTE_FAULT", "execute"};
constexpr CMessage OtherFault{"MSG_ZX_SEH_EXCEPTION_ACCESS_VIOLATION_OTHER_FAULT", "access"};

std::string formatHex(uintptr_t value, int digitCount)
{
    char text[24];
    std::snprintf(text, sizeof(text), "0x%0*" PRIXPTR, digitCount, value);
    return text;
}

std::string formatAddress(uintptr_t address)
{
    return formatHex(address, 2 * sizeof(address));
}

std::string formatCode(uintptr_t code)
{
    return formatHex(static_cast<uint32_t>(code), 8);
}

std::string describeCode(TExceptionCode code)
{
    for (const auto& [known, description] : Descriptions) {
        if (known == code)
            return std::string(description.Text());
    }
    return GenericDescription.SubstParam({formatCode(static_cast<uint32_t>(code))});
}

std::string describeAccess(TAccessKind access)
{
    switch (access) {
    case TAccessKind::Read:
        return std::string(ReadFault.Text());
    case TAccessKind::Write:
        return std::string(WriteFault.Text());
    case TAccessKind::Execute:
        return std::string(ExecuteFault.Text());
    default:
        return std::string(OtherFault.Text());
    }
}

// A vector instruction reports all its faults under one code. The gravest of those that are not masked says more.
CExceptionRecord refineFloatFault(CExceptionRecord record)
{
    constexpr int MaskBitsOffset = 7;
    constexpr std::pair<int, TExceptionCode> StatusBitsByGravity[] = {{0, FloatInvalidOperation},
        {2, FloatDivideByZero}, {3, FloatOverflow}, {4, FloatUnderflow}, {1, FloatDenormalOperand},
        {5, FloatInexactResult}};

    if ((record.Code != FloatMultipleFaults && record.Code != FloatMultipleTraps) || !record.FloatState)
        return record;
    const uint32_t unmasked = *record.FloatState & ~(*record.FloatState >> MaskBitsOffset);
    for (const auto& [bit, code] : StatusBitsByGravity) {
        if ((unmasked >> bit & 1) != 0) {
            record.Code = code;
            record.ParameterCount = 0;
            break;
        }
    }
    return record;
}

std::string describeFault(const CExceptionRecord& record)
{
    const std::string instruction = formatAddress(record.Address);
    const auto& parameters = record.Parameters;
    if (record.Code == AccessViolation && record.ParameterCount == 2) {
        return AccessViolationWithParams.SubstParam(
            {instruction, formatAddress(parameters[1]), describeAccess(TAccessKind{parameters[0]})});
    }
    if (record.Code == InPageError && record.ParameterCount == 3)
        return InPageErrorWithParams.SubstParam({instruction, formatAddress(parameters[1]), formatCode(parameters[2])});

    std::string text = describeCode(record.Code) + "\r\n" + GenericAddress.SubstParam({instruction});
    if (record.ParameterCount > 0)
        text.append("\r\n").append(GenericParams.Text());
    for (int i = 0; i < record.ParameterCount; ++i)
        text += "\r\n\t" + formatAddress(parameters.at(i));
    return text;
}

} // namespace

CSehException::CSehException(const CExceptionRecord& record) :
    CException(describeFault(refineFloatFault(record))), record(record)
{}

void TranslateStructuredException(const CExceptionRecord& record)
{
    constexpr uint32_t ErrorSeverity = 0xC0000000;
    const bool isError = (static_cast<uint32_t>(record.Code) & ErrorSeverity) == ErrorSeverity;
    if ((isError && record.Code != LanguageException) || record.Code == DatatypeMisalignment)
        throw CSehException(record);
}

} // namespace Zintrax
