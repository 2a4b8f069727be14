#pragma once

#include "ObjectsExtraction/Src/Text/Lines/MarksAttacher.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Pagora {

// Marks by the identity of their nodes. Only ever searched, never walked, so its order does not matter: some of the
// lines are merged away while it is in use. One sorted array fills far more cheaply than the nodes of a hash set.
class CCrowdedMarks {
public:
    CCrowdedMarks() = default;
    explicit CCrowdedMarks(std::vector<const CLineFragmentListNode*> marks) : marks(std::move(marks))
    {
        std::ranges::sort(this->marks, std::less<>());
    }

    bool contains(const CLineFragmentListNode* mark) const
    {
        return std::ranges::binary_search(marks, mark, std::less<>());
    }

private:
    std::vector<const CLineFragmentListNode*> marks;
};

// The marks with too many others around them, as in a dotted leader, in speckle or in hatching. Only the area of the
// hosts is looked at.
CCrowdedMarks DetectCrowdedMarks(const CMarksAttacher& attacher, const CMarks& marks);

} // namespace Pagora
