// The late-bound rules of our dispatch layer: how a value from a caller that knows a
// member only by its dispatch id becomes the member's type.
//
// A late-bound caller may pass anything. The rules are the component model's own
// variant conversion, as callers of the original runtime met them: Empty is 0, False or
// the empty text; a Boolean is -1 or 0; numbers go to whole numbers to the nearest, a
// half to the even neighbour, and a number the member cannot hold is an overflow; a text
// converts when it reads as a number (decimal, or "&H" hexadecimal as the 32-bit
// pattern) or, to a Boolean, as "True" or "False"; an object converts to nothing but an
// object of its own kind. What does not convert is a type mismatch, and the member keeps
// its value.
#pragma once

#include "hoverbutton/control_api.h"

#include <cstdint>

namespace glimmerkey {

HRESULT toBoolean(const QVariant& v, bool& out);
HRESULT toText(const QVariant& v, QString& out);
// A whole number of lo..hi (DISP_E_OVERFLOW outside it).
HRESULT toWhole(const QVariant& v, int64_t lo, int64_t hi, int64_t& out);
// A picture object or Nothing (an empty value).
HRESULT toPicture(const QVariant& v, StdPicture& out);
HRESULT toFont(const QVariant& v, StdFont& out);

}  // namespace glimmerkey
