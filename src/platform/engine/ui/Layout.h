/*
 * Declares the data and the contract of the layout components. The caller measures the children
 * and passes their sizes to a group, which answers through const methods: Arrange gives rectangles
 * in the order of the sizes, PreferredSize gives the room the group would like. A group therefore
 * works from its settings and arguments and leaves moving the children to the caller.
 * LayoutElement and ContentSizeFitter hold only settings for that caller to read.
 */
#pragma once
// Automatic layout for lists of cards: vertical, horizontal and grid groups
// place their active children; a content size fitter grows an object to what
// its group needs (the content of a scroll view). Children keep their own
// size (sizeDelta, or a LayoutElement's preferred size) unless the group
// controls it.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"
#include "platform/engine/ui/RectTransform.h"

#include <vector>

namespace engine {

// A plain value held inside LayoutGroup, with no Component base, so its VisitFields overrides
// nothing.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
};

class LayoutElement final : public Component {
public:
    float preferredWidth = -1.0f;  // negative: use the rectangle's own size
    // The same rule as for the width: only a negative number means unset, so 0 is a real preferred
    // size.
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;

    void VisitFields(FieldVisitor& v) override {
        v.Field("preferredWidth", preferredWidth);
        v.Field("preferredHeight", preferredHeight);
        v.Field("ignoreLayout", ignoreLayout);
    }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAlign childAlignment = TextAlign::UpperLeft;

    // Rectangles for `children` (already filtered) inside `rect`, in order.
    virtual std::vector<LocalRect> Arrange(const LocalRect& rect, const std::vector<glm::vec2>& childSizes) const = 0;
    // Takes no rectangle, so the answer cannot depend on the space the group has at present.
    virtual glm::vec2 PreferredSize(const std::vector<glm::vec2>& childSizes) const = 0;

    void VisitFields(FieldVisitor& v) override;
};

// Serves both directions with one implementation. The constructor is protected, so the axis is
// chosen by a subclass and cannot be left out.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    std::vector<LocalRect> Arrange(const LocalRect& rect, const std::vector<glm::vec2>& childSizes) const override;
    glm::vec2 PreferredSize(const std::vector<glm::vec2>& childSizes) const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : m_axis(axis) {}

private:
    // The numbers match the component indices of glm::vec2, where 0 is x and 1 is y.
    int m_axis;  // 0 horizontal, 1 vertical
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    std::vector<LocalRect> Arrange(const LocalRect& rect, const std::vector<glm::vec2>& childSizes) const override;
    glm::vec2 PreferredSize(const std::vector<glm::vec2>& childSizes) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Receives the inner width but no height, so the height of the rectangle cannot influence the
    // grid.
    glm::ivec2 Grid(std::size_t count, float innerWidth) const;
};

template <>
struct EnumTraits<GridLayoutGroup::Constraint> {
    // The numbers repeat the implicit values of Constraint, so inserting an enumerator before the
    // last one means renumbering this table as well.
    static constexpr EnumEntry Entries[] = {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
};

// Each axis has its own mode, so the content of a scroll view can grow in height while its width
// stays as it is.
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void VisitFields(FieldVisitor& v) override {
        v.Field("horizontalFit", horizontalFit);
        v.Field("verticalFit", verticalFit);
    }
};

template <>
struct EnumTraits<ContentSizeFitter::FitMode> {
    static constexpr EnumEntry Entries[] = {{"Unconstrained", 0}, {"PreferredSize", 1}};
};

}  // namespace engine
