// Lets the host's task options, and then the machine's settings, override the values of a parameter object.
#pragma once

namespace Pagora {

class IImagePreprocessingObjectsExtractionParams;
class IObjectsExtractionParams;
class ISkewedWordsBuilderingParams;

void ApplyOverrides(IObjectsExtractionParams& params);
void ApplyOverrides(IImagePreprocessingObjectsExtractionParams& params);
void ApplyOverrides(ISkewedWordsBuilderingParams& params);

} // namespace Pagora
