// The fixed rules by which a fragment's size and raster statistics earn it the bits of a type mask.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/TypeMask.h"

namespace Pagora {

// A fragment as the rules see it, turned so that its line runs along x. The counts are 64-bit, because the rules
// multiply them and a fragment can be a halftone of the size of the page.
struct CLegacyFragmentFeatures {
    using rational = Korv::rational;

    // Whether it has the raster info, the ink and the extent that the ratios divide by.
    static bool CanMeasure(const CWordFragment& fragment);
    CLegacyFragmentFeatures(const CWordFragment& fragment, int resolution);

    int Resolution;
    int64_t Width;
    int64_t Height;
    int64_t Ink;
    int64_t Holes;
    int64_t RowRuns;
    int64_t ColumnRuns;
    // That of the page's rows, also for a vertical fragment: components do not know their longest vertical run.
    int64_t LongestRun;

    int64_t LongerSide = std::max(Width, Height);
    int64_t Runs = RowRuns + ColumnRuns;
    int64_t MoreRuns = std::max(RowRuns, ColumnRuns);
    int64_t FewerRuns = std::min(RowRuns, ColumnRuns);

    rational Elongation{Width, Height};
    rational Density{Ink, Width* Height};
    rational InkToSquare{Ink, LongerSide* LongerSide};

    // The mean run of a row is the width of an upright stroke, and that of a column the height of a level one.
    static constexpr int UnitsPerInch = 75;
    rational StemWidthInUnits{Ink * UnitsPerInch, RowRuns* Resolution};
    rational StemWidthToHeight{Ink, RowRuns* Height};
    rational BarHeightToHeight{Ink, ColumnRuns* Height};
    rational GapToHeight{Width * Height - Ink, (RowRuns + Height) * Height};
    // In 1/32 of a pixel.
    int64_t PenWidth = 32 * Ink / Runs;

    rational StemsPerUnit{RowRuns * Resolution, Width* Height* UnitsPerInch};
    rational RowRunsToWidth{RowRuns, Width};
    rational RunsPerRow{RowRuns, Height};
    rational RowRunsToSide{RowRuns, LongerSide};
    rational RunsPerColumn{ColumnRuns, Width};
    rational ColumnToRowRuns{ColumnRuns, RowRuns};
    rational RunsToSide{Runs, LongerSide};

    rational LongestRunToHeight{LongestRun, Height};
    rational LongestToMeanRun{MoreRuns * LongestRun, Ink};

    // The height that a stroke leaves for holes.
    int64_t InnerHeight = Height - rational(Ink, RowRuns).RoundAwayFromZero();
    int64_t CountedHoles = std::max<int64_t>(Holes, 0);
    rational HolesPerSquare{Height * CountedHoles, Width};
    rational HolesPerInnerSquare{InnerHeight * CountedHoles, Width};
    rational HolesPerStem{Height * CountedHoles, FewerRuns};
    rational HolesPerInnerStem{InnerHeight * CountedHoles, FewerRuns};
    rational HolesPerRun{CountedHoles, FewerRuns};
    rational HolesPerPixel{CountedHoles, Ink};
};

// 0 for a fragment that is neither text nor punctuation.
TTypeMask CalculateLegacyTypeMask(const CLegacyFragmentFeatures& features, bool isAggressive);

} // namespace Pagora
