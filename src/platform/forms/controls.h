// The controls the game's windows are built from, one file pair each. Positions are
// in the container's units: twips on a form, pixels inside a picture box.
#pragma once

#include "platform/forms/image_list.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/placement.h"
#include "platform/forms/timer.h"
