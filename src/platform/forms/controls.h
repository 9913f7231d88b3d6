// The controls the game's windows are built from, one file pair each, all on the common
// `Control` base (control.h). Positions are in the container's units: twips on a form,
// a frame or a tab strip; inside a picture box its own scale (pixels unless set to twips).
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/image_list.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/placement.h"
#include "platform/forms/timer.h"
