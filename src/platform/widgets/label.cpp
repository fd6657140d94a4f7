#include "platform/widgets/label.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void Label::Describe(TypeBuilder<Label>& t) {
    t.Inherit<Widget>()
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("align", &Label::align)
        .Field("shadow", &Label::shadow)
        .Op("SetText", &Label::SetText);
}
GF_REGISTER(Label)

void Label::Draw(UiPainter& painter) {
    ParseRichText(text, color, runs_);
    painter.Text(runs_, rect(), fontSize * state().scale, align, shadow);
}

}  // namespace gf
