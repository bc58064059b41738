// Photo mode: the free camera over a frozen scene, entered from the pause
// menu, with its caption and the camera pose to restore on leaving.
#pragma once

#include "CameraPose.h"

struct PhotoMode {
    bool active = false;
    // Select toggles it while photo mode is on.
    bool captionShown = false;
    CameraPose returnPose;
};
