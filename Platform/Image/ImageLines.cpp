/*
 * Lets producers build run-length lines through a raw pointer. An opened line is a buffer beside
 * the image, and its strokes reach the pixels only on release. Open buffers fill the front of a
 * pool and are found again by their y.
 */
#include "Platform/Image/ImageLines.h"

namespace Image {

void CRleImageWriter::SetLine(int y, std::span<const CRleStroke> strokes)
{
    pixels->SetLine(y, strokes);
}

CRleStroke* CRleImageWriter::OpenLine(int y, int wordCount)
{
    Korv::Assert(0 <= y && y < Height() && wordCount > 0);
    if (openCount == openLines.size())
        openLines.emplace_back();
    COpenLine& line = openLines[openCount++];
    line.Y = y;
    line.WordCount = wordCount;
    if (std::ssize(line.Words) < wordCount)
        line.Words.resize(wordCount);
    // A reused buffer still holds old strokes; the terminator in front makes a line released
    // untouched come out white.
    line.Words.front() = RleTerminator;
    return line.Words.data();
}

CRleStroke* CRleImageWriter::OpenLineInPlace(int y)
{
    Korv::Assert(0 <= y && y < Height());
    const CRleLine line = pixels->Line(y);
    CRleStroke* const words = OpenLine(y, line.WordCount());
    std::copy(line.begin(), line.NextLine(), words);
    return words;
}

void CRleImageWriter::SetLineEnd(int y, const CRleStroke* end)
{
    COpenLine& line = findOpenLine(y);
    const ptrdiff_t wordCount = end - line.Words.data();
    Korv::Assert(0 < wordCount && wordCount <= line.WordCount);
    line.WordCount = static_cast<int>(wordCount);
}

void CRleImageWriter::ReleaseLine(int y)
{
    COpenLine& line = findOpenLine(y);
    const std::span<const CRleStroke> words(line.Words.data(), line.WordCount);
    const auto terminator =
        std::find_if(words.begin(), words.end(), [](CRleStroke word) { return word.IsTerminator(); });
    Korv::Assert(terminator != words.end());
    pixels->SetLine(y, {words.begin(), terminator});
    // The last open buffer takes the freed place, which keeps the open ones in front. Pointers
    // already handed out stay valid, because a moved vector keeps its storage.
    std::swap(line, openLines[--openCount]);
}

CRleImageWriter::COpenLine& CRleImageWriter::findOpenLine(int y)
{
    for (size_t i = openCount; i-- > 0;) {
        if (openLines[i].Y == y)
            return openLines[i];
    }
    Korv::GenerateInternalError();
}

} // namespace Image
