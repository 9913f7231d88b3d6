// The late-bound rules of our dispatch layer: how a value from a caller that knows a
// member only by its dispatch id becomes the member's type, and how a stored layout's
// value does.
//
// A late-bound caller may pass anything. The rules are the component model's own
// variant conversion, as callers of the original runtime met them: Empty is 0, False or
// the empty text; a Boolean is -1 or 0; numbers go to whole numbers to the nearest, a
// half to the even neighbour, and a number the member cannot hold is an overflow; a text
// converts when it reads as a number (decimal, or "&H" hexadecimal as the 32-bit
// pattern, see number_text.h) or, to a Boolean, as "True" or "False"; an object
// converts to nothing but an object of its own kind. What does not convert is a type
// mismatch, and the member keeps its value.
//
// A number is its value, whatever type carries it: an unsigned 65535 or 4294967295 is
// as much an overflow for a 16-bit member as a signed one, and a text too large for 64
// bits is a number too large, not a text that is none. Only the colours take the whole
// unsigned 32-bit range (and negative numbers as their bit pattern), for an OLE_COLOR is
// unsigned. A stored layout's number goes by the same rules, except that one beyond
// the member's range is held at the nearer end: refusing it would leave the rest of
// the layout unread.
#pragma once

#include "hoverbutton/control_api.h"

#include <cstdint>

namespace glimmerkey {

HRESULT toBoolean(const QVariant& v, bool& out);
HRESULT toText(const QVariant& v, QString& out);
// A whole number of lo..hi (DISP_E_OVERFLOW outside it).
HRESULT toWhole(const QVariant& v, int64_t lo, int64_t hi, int64_t& out);
// The same, for a stored layout: a number outside lo..hi is held at the nearer end
// (NaN, which has none, is an overflow still).
HRESULT toClampedWhole(const QVariant& v, int64_t lo, int64_t hi, int64_t& out);
// A picture object or Nothing (an empty value).
HRESULT toPicture(const QVariant& v, StdPicture& out);
HRESULT toFont(const QVariant& v, StdFont& out);

}  // namespace glimmerkey
