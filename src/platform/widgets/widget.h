// The base of the screen widgets: a component with a rectangle laid out by anchors.
//
// Layout is authored in reference pixels of a 1080×1920 portrait screen, y down:
//   anchorMin / anchorMax  corners in the parent's rectangle, 0..1 ((0, 0) is the top left)
//   pivot                  the point of the widget that `position` places, 0..1
//   position               offset of the pivot from its anchor point, reference pixels
//   size                   added to the anchors' span (the whole size when the anchors meet)
// The parent rectangle is the nearest ancestor widget's, a world canvas's, or the screen.
// Reference pixels scale to the screen by min(width / 1080, height / 1920).
#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/component_list.h"

namespace gf {

template <class T>
class TypeBuilder;
class UiPainter;
class WidgetSystem;

inline constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

struct Rect {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
};

/// Lays a rectangle out in `parent` (pixels) with `scale` pixels per reference pixel.
Rect LayoutRect(const Rect& parent, float scale, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                Vec2 position, Vec2 size);

/// What a widget draws with this frame: its group's opacity and whether it may take touches.
struct WidgetState {
    float alpha = 1.0f;
    bool interactable = true;
    bool touchable = true;
    float scale = 1.0f;  // pixels per reference pixel
};

class Widget : public Component {
public:
    static void Describe(TypeBuilder<Widget>& t);
    /// Widgets join the widget system while enabled; a subclass that overrides these calls them.
    void OnEnabled() override;
    void OnDisabled() override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{200.0f, 100.0f};

    /// Laid out in the input phase of this frame; screen pixels, y down.
    const Rect& rect() const { return rect_; }
    const WidgetState& state() const { return state_; }

    /// Takes a touch that lands on it (buttons, text fields, blocking groups).
    virtual bool TakesTouch() const { return false; }
    virtual void OnTouchDown(Vec2 /*pixel*/) {}
    virtual void OnTouchMove(Vec2 /*pixel*/) {}
    /// `inside`: the touch ended on the widget.
    virtual void OnTouchUp(Vec2 /*pixel*/, bool /*inside*/) {}
    /// Another touch went down elsewhere (a text field loses focus).
    virtual void OnTouchElsewhere() {}

    virtual void Draw(UiPainter& /*painter*/) {}

private:
    friend class WidgetSystem;
    ListMembership<Widget> membership_;
    Rect rect_;
    WidgetState state_;
    WidgetSystem* system_ = nullptr;  // the one joined when last enabled
    bool pathsOnScreen_ = false;      // counted into the screen's branches (not under a canvas)
};

}  // namespace gf
