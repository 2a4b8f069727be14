/*
 * Checks which integer codes the validation services accept, trying one code beyond each end: 0 to
 * 14 for text types, 0 to 2 for processing modes, 0 and 1 for inversion.
 */
#include "Platform/Services/ValidationServices.h"

#include "Platform/Korv/Factory.h"

#include <gtest/gtest.h>

TEST(ValidationServices, AcceptExactlyTheKnownCodes)
{
    const auto services = Korv::CreateObject<Tessary::IValidationServices>("Tessary.ValidationServices");
    for (int code = -1; code <= 15; ++code) {
        EXPECT_EQ(services->IsTextGraphicsTypeSupported(code), code != -1 && code != 15);
        EXPECT_EQ(services->IsInfoProcessingModeSupported(code), code >= 0 && code <= 2);
        EXPECT_EQ(services->IsInvertedSupported(code), code == 0 || code == 1);
    }
}
