#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/System/HardwareFaults.h"

namespace Zintrax {

// A hardware fault as an ordinary exception, whose text says what happened and where.
class CSehException : public Korv::CException {
public:
    explicit CSehException(const System::CExceptionRecord& record);

    const System::CExceptionRecord& Record() const { return record; }

private:
    System::CExceptionRecord record;
};

// The filter for System::CFaultGuard: throws errors and misalignments as CSehException, and declines the rest.
void TranslateStructuredException(const System::CExceptionRecord& record);

} // namespace Zintrax
