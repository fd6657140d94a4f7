/*
 * Holds one process-wide hero reference that Register overwrites and later lookups read back.
 */
#include "framework/hero_view.h"

namespace gf {
namespace {

HeroRef& Registered() {
    static HeroRef hero;
    return hero;
}

}  // namespace

HeroView* HeroView::Existing() {
    HeroView* view = Registered().get();
    return view && !view->IsLeaving() ? view : nullptr;
}

void HeroView::Register(HeroView* view, const Object* self) {
    HeroRef& hero = Registered();
    hero.view_ = view;
    hero.id_ = self ? self->id() : ObjectId{};
}

HeroRef::HeroRef(HeroView* view) {
    if (!view) return;
    // A view other than the registered one leaves the reference empty, with no id.
    if (HeroView::Existing() == view) *this = Registered();
}

}  // namespace gf
