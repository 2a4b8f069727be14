#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Model/Settings/ModuleRegistry.h"

namespace Pagora {

// The option word of a result. The setting is applied on every read and never stored.
class CExtractedObjectsMixinOption : public IExtractedObjectsMixinOption {
public:
    uint32_t GetOptions() const override
    {
        const bool isAccurate = ReadTriStateSetting(Settings::UseSeparatorsNN, (options & AccurateSeparators) != 0);
        return isAccurate ? options | AccurateSeparators : options & ~AccurateSeparators;
    }
    bool HasOption(uint32_t mask) const override { return (GetOptions() & mask) != 0; }
    void SetOptions(uint32_t value) override { options = value; }

private:
    uint32_t options = 0;
};

} // namespace Pagora
