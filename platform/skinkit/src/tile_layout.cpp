#include <algorithm>

#include "attribute_values.h"
#include "rect_util.h"
#include "skinkit/layouts.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {

LPCTSTR CTileLayoutUI::GetClass() const {
    return L"TileLayoutUI";
}

LPVOID CTileLayoutUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"TileLayout")) return static_cast<CTileLayoutUI*>(this);
    return CContainerUI::GetInterface(name);
}

void CTileLayoutUI::SetColumns(int columns) {
    if (columns <= 0) return;
    m_nColumns = columns;
    NeedUpdate();
}

void CTileLayoutUI::SetItemSize(SIZE size) {
    m_szItem = size;
    NeedUpdate();
}

void CTileLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    SIZE sz;
    if (name && skinkit::SameName(name, L"columns")) {
        SetColumns(skinkit::ParseLength(value ? value : L""));
    } else if (name && skinkit::SameName(name, L"itemsize")) {
        if (skinkit::ParseSize(value ? value : L"", sz)) SetItemSize(sz);
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

void CTileLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT inner = GetInnerRect();
    const int width = inner.right - inner.left;
    const int gap = m_pManager ? m_pManager->ScaleValue(m_iChildPadding) : m_iChildPadding;
    const SIZE item = m_pManager ? SIZE{m_pManager->ScaleValue(m_szItem.cx), m_pManager->ScaleValue(m_szItem.cy)}
                                 : m_szItem;
    using skinkit::SaturateCoordinate;
    int columns = m_nColumns;
    // A negative gap as wide as the item would leave no room per column: one column then.
    const long long pitch = static_cast<long long>(item.cx) + gap;
    if (item.cx > 0)
        columns = pitch > 0 ? static_cast<int>(std::clamp((static_cast<long long>(width) + gap) / pitch, 1LL,
                                                          static_cast<long long>(skinkit::kCoordinateLimit)))
                            : 1;
    const int cellWidth =
        item.cx > 0 ? item.cx
                    : SaturateCoordinate(std::max(0LL, (static_cast<long long>(width) -
                                                        static_cast<long long>(gap) * (columns - 1)) /
                                                           columns));

    std::vector<CControlUI*> flow;
    for (CControlUI* child : m_items) {
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) SetFloatPos(child);
        else flow.push_back(child);
    }
    long long top = inner.top;
    for (size_t rowStart = 0; rowStart < flow.size(); rowStart += static_cast<size_t>(columns)) {
        const size_t rowEnd = std::min(flow.size(), rowStart + static_cast<size_t>(columns));
        long long rowHeight = item.cy;
        if (rowHeight <= 0) {
            for (size_t i = rowStart; i < rowEnd; ++i) {
                CControlUI* child = flow[i];
                const RECT pad = child->GetPadding();
                const SIZE est = child->EstimateSize(SIZE{cellWidth, inner.bottom - inner.top});
                rowHeight = std::max(rowHeight, static_cast<long long>(ClampHeight(child, std::max(0, est.cy))) +
                                                    pad.top + pad.bottom);
            }
        }
        for (size_t i = rowStart; i < rowEnd; ++i) {
            CControlUI* child = flow[i];
            const RECT pad = child->GetPadding();
            const long long left =
                inner.left + static_cast<long long>(i - rowStart) * (static_cast<long long>(cellWidth) + gap);
            child->SetPos(RECT{SaturateCoordinate(left + pad.left), SaturateCoordinate(top + pad.top),
                               SaturateCoordinate(left + cellWidth - pad.right),
                               SaturateCoordinate(top + rowHeight - pad.bottom)},
                          false);
        }
        top += rowHeight + gap;
    }
}

} // namespace DuiLib
