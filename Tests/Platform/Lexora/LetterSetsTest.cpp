/*
 * Checks sample characters against the letter set and the other-symbol set; '+' is in neither,
 * since Unicode files it under mathematical symbols, apart from signs such as U+2610.
 */
#include "Platform/Lexora/LetterSets.h"

#include <gtest/gtest.h>

TEST(LetterSets, FollowTheUnicodeCategories)
{
    const struct {
        char16_t Code;
        bool IsLetter, IsSymbol;
    } cases[] = {{u'a', true, false}, {u'\u0416', true, false}, {u'\u4E2D', true, false}, {u'7', false, false},
        {u'+', false, false}, {u'\u2610', false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Lexora::Unicode::GetLetters().Has(c.Code), c.IsLetter) << int{c.Code};
        EXPECT_EQ(Lexora::LettersSets::OtherSymbols().Has(c.Code), c.IsSymbol) << int{c.Code};
    }
}
