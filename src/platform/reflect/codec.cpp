/*
 * Supplies the wording that codecs put into their error messages: a range's limits and the kind of
 * a JSON value.
 */
#include "platform/reflect/codec.h"

#include <cstdio>

#include "platform/reflect/type_info.h"

namespace gf {

std::string RangeText(const Range& range) {
    char text[96];
    std::snprintf(text, sizeof text, "from %.10g to %.10g", range.min, range.max);
    return text;
}

std::string_view JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean";
        // The library stores signed and unsigned integers as separate kinds; both read as
        // "integer", while 3.0 is a float and reads as "number".
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        default:
            return "value";
    }
}

}  // namespace gf
