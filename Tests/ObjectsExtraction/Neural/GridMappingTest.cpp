#include "ObjectsExtraction/Src/Neural/GridMapping.h"

#include "Toolset/Images/Converters.h"

#include <gmock/gmock.h>

namespace Pagora {
namespace {

using Korv::CPoint;
using Korv::CSize;

// Every cell of the grid, and a ring of cells round it, goes where the converters take it one point at a time.
void expectSameAsConverters(const Image::ICoordinatesConverter& grid, const Image::ICoordinatesConverter* target)
{
    const CGridMapping mapping(grid, target);
    const CSize size = grid.GetTargetSize();
    for (int y = -2; y <= size.Height + 1; ++y) {
        for (int x = -2; x <= size.Width + 1; ++x) {
            const CPoint page = grid.ToSource(CPoint{x, y});
            const CPoint expected = target != nullptr ? target->ToTarget(page) : page;
            ASSERT_EQ(mapping.Map({x, y}), expected) << x << ", " << y;
        }
    }
}

TEST(GridMappingTest, MapsAsTheConvertersDo)
{
    const CSize page{333, 250};
    const auto coarse = CreateSizeScalingCoordinatesConverter(page, {42, 32});
    const auto fine = CreateSizeScalingCoordinatesConverter(page, {85, 63});
    expectSameAsConverters(*coarse, nullptr);
    expectSameAsConverters(*coarse, fine.Get());
    expectSameAsConverters(*fine, coarse.Get());

    // A grid of a shifted and mirrored page keeps the axes apart too; one of a turned page mixes them.
    const auto creator = CreateCoordinatesConvertersCreator();
    const auto shifted = creator->CreateCompound(*creator->CreateShift(page, {300, 240}, {7, -5}));
    shifted->Append(*creator->CreateMirror({300, 240}, Image::TMirrorDirection::LeftRight));
    shifted->Append(*CreateSizeScalingCoordinatesConverter({300, 240}, {75, 60}));
    expectSameAsConverters(*shifted, fine.Get());
    const auto turned = creator->CreateCompound(*creator->CreateRotation(page, page, 90));
    turned->Append(*CreateSizeScalingCoordinatesConverter({250, 333}, {63, 84}));
    expectSameAsConverters(*turned, coarse.Get());
    expectSameAsConverters(*coarse, turned.Get());
    const auto slanted = creator->CreateCompound(*creator->CreateRotation(page, page, Korv::rational(3, 2)));
    slanted->Append(*CreateSizeScalingCoordinatesConverter(page, {42, 32}));
    expectSameAsConverters(*slanted, nullptr);
}

} // namespace
} // namespace Pagora
