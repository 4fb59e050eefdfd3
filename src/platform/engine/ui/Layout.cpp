/*
 * Works out the space a group's children need and where each one goes, either in a line along one
 * axis or in a grid of equal cells. PreferredSize adds up sizes, gaps and padding; Arrange returns
 * one rectangle per entry of `sizes`, in the same order, and moves nothing itself. Positions are
 * first computed from the top left with y down, then converted to local units with y up.
 */
#include "platform/engine/ui/Layout.h"

#include "platform/engine/ui/UiEnums.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Alignment as fractions: x 0 left .. 1 right; y 0 top .. 1 bottom.
glm::vec2 AlignFractions(TextAlign a) {
    // Relies on the enum running row by row, three values to a row: value 5 gives x = 2 * 0.5 = 1
    // and y = 1 * 0.5 = 0.5, the middle right.
    const int i = static_cast<int>(a);
    return glm::vec2(static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f);
}
}  // namespace

void LayoutGroup::VisitFields(FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(const std::vector<glm::vec2>& sizes) const {
    // The axis indexes the vectors, 0 for x and 1 for y, so the same code serves rows and columns.
    const int along = m_axis;
    const int across = 1 - m_axis;
    glm::vec2 total(0.0f);
    for (const glm::vec2& s : sizes) {
        total[along] += s[along];
        total[across] = std::max(total[across], s[across]);
    }
    // Gaps lie only between children, and the check keeps the unsigned size() - 1 from wrapping
    // round when there are none. Sizes 100x20 and 50x30 in a row with spacing 10 total 160x30
    // before padding.
    if (!sizes.empty()) {
        total[along] += spacing * static_cast<float>(sizes.size() - 1);
    }
    return total + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

std::vector<LocalRect> HorizontalOrVerticalLayoutGroup::Arrange(const LocalRect& rect,
                                                                const std::vector<glm::vec2>& sizes) const {
    std::vector<LocalRect> result;
    const int along = m_axis;
    const int across = 1 - m_axis;
    const glm::vec2 inner(rect.size.x - padding.left - padding.right, rect.size.y - padding.top - padding.bottom);
    const bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
    const bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
    const bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;

    std::vector<glm::vec2> used = sizes;
    float length = sizes.empty() ? 0.0f : spacing * static_cast<float>(sizes.size() - 1);
    for (const glm::vec2& s : sizes) {
        length += s[along];
    }
    // Spare length is shared equally; children that are already too long are not shrunk. Two
    // children of 100 with spacing 10 in a width of 300 get (300 - 210) / 2 = 45 more each.
    if (controlAlong && expandAlong && !sizes.empty() && length < inner[along]) {
        const float extra = (inner[along] - length) / static_cast<float>(sizes.size());
        for (glm::vec2& s : used) {
            s[along] += extra;
        }
        length = inner[along];
    }
    // If the children are longer than the rectangle, the free space is negative: a centred line
    // then sticks out equally at both ends, a start-aligned one only at the far end.
    const glm::vec2 align = AlignFractions(childAlignment);
    // Cursor in "top-left, y down" terms inside the inner rectangle.
    float cursor = (inner[along] - length) * align[along];
    for (glm::vec2 s : used) {
        // A stretched child fills the cross axis, which makes its alignment offset below 0.
        if (controlAcross && expandAcross) {
            s[across] = inner[across];
        }
        glm::vec2 topLeft(0.0f);
        topLeft[along] = cursor;
        topLeft[across] = (inner[across] - s[across]) * align[across];
        cursor += s[along] + spacing;
        // Back to local units (y up, min corner).
        LocalRect r;
        r.size = s;
        r.min.x = rect.min.x + padding.left + topLeft.x;
        // The minimum is the lower corner, so the child's own height comes off as well: top 100,
        // padding 10, offset 20 and height 30 give 40.
        r.min.y = rect.Max().y - padding.top - topLeft.y - s.y;
        result.push_back(r);
    }
    return result;
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

glm::ivec2 GridLayoutGroup::Grid(std::size_t count, float innerWidth) const {
    const int n = static_cast<int>(count);
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up, so 7 cells in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = std::max(1, (n + rows - 1) / rows);
    } else {
        // The last column has no gap after it, hence the extra spacing in the width: 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. A width below one cell still gives one
        // column.
        columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / (cellSize.x + spacing.x))));
    }
    const int rows = std::max(1, (n + columns - 1) / columns);
    // Both counts are at least 1, even with no cells; Arrange depends on this when it divides by
    // the column count.
    return glm::ivec2(columns, rows);
}

glm::vec2 GridLayoutGroup::PreferredSize(const std::vector<glm::vec2>& sizes) const {
    // Without a width to fill, a flexible grid is as wide as one row of all cells.
    const float width =
        constraint == Constraint::Flexible ? static_cast<float>(sizes.size()) * (cellSize.x + spacing.x) : 0.0f;
    // The fixed constraints ignore the width, so 0 serves for them.
    const glm::ivec2 grid = Grid(sizes.size(), width);
    const glm::vec2 cells(static_cast<float>(grid.x), static_cast<float>(grid.y));
    const glm::vec2 size = cells * cellSize + glm::max(cells - 1.0f, glm::vec2(0.0f)) * spacing;
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

std::vector<LocalRect> GridLayoutGroup::Arrange(const LocalRect& rect, const std::vector<glm::vec2>& sizes) const {
    std::vector<LocalRect> result;
    const glm::vec2 inner(rect.size.x - padding.left - padding.right, rect.size.y - padding.top - padding.bottom);
    const glm::ivec2 grid = Grid(sizes.size(), inner.x);
    const glm::vec2 cells(static_cast<float>(grid.x), static_cast<float>(std::max(1, grid.y)));
    const glm::vec2 block = cells * cellSize + glm::max(cells - 1.0f, glm::vec2(0.0f)) * spacing;
    const glm::vec2 align = AlignFractions(childAlignment);
    // The block is aligned as a whole, so a partly filled last row still starts at the first
    // column.
    const glm::vec2 start = (inner - block) * align;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Cells fill row by row: with 3 columns, index 4 lands in column 1 of row 1.
        const int column = static_cast<int>(i) % grid.x;
        const int row = static_cast<int>(i) / grid.x;
        const glm::vec2 topLeft =
            start + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * (cellSize + spacing);
        LocalRect r;
        // The entries of `sizes` are not read here; only their number matters.
        r.size = cellSize;
        r.min.x = rect.min.x + padding.left + topLeft.x;
        r.min.y = rect.Max().y - padding.top - topLeft.y - cellSize.y;
        result.push_back(r);
    }
    return result;
}

}  // namespace engine
