// A picture: a sprite (content/sprites/NAME.png) or a plain colour, round-cornered, that can be
// partly filled — horizontally from the left (bars) or radially clockwise from the top (timers).
#pragma once

#include <string>

#include "platform/reflect/codec.h"
#include "platform/widgets/widget.h"

namespace gf {

enum class FillMethod : uint8_t { None, Horizontal, Radial };

template <>
struct EnumMembers<FillMethod> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{
        {{"None", 0}, {"Horizontal", 1}, {"Radial", 2}}};
};

class Image final : public Widget {
    GF_TYPE(Image)

public:
    static void Describe(TypeBuilder<Image>& t);

    /// Empty: a plain colour.
    std::string sprite;
    Color color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    /// 0..1, the part shown when filled.
    float fillAmount = 1.0f;
    /// Reference pixels.
    float cornerRadius = 0.0f;
    /// Reference pixels; 0 draws no outline.
    float outline = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    void SetFillAmount(float amount);
    void Draw(UiPainter& painter) override;
};

}  // namespace gf
