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
    // Parsed again only when the text or its colour changed: a steady HUD allocates nothing.
    if (text != parsedText_ || color != parsedColor_) {
        ParseRichText(text, color, runs_);
        parsedText_ = text;
        parsedColor_ = color;
    }
    painter.Text(runs_, rect(), fontSize * state().scale, align, shadow);
}

}  // namespace gf
