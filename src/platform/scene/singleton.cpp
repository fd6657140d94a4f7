/*
 * Counts up from 0, giving a new number on each call.
 */
#include "platform/scene/singleton.h"

namespace gf {

uint32_t NextSingletonSlot() {
    static uint32_t next = 0;
    return next++;
}

}  // namespace gf
