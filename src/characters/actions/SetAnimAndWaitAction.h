// A step that starts a clip on a character (plainly or cross-faded), sets
// its face, and optionally waits for the clip's end or the cross-fade's.
#pragma once

#include "Action.h"
#include "CharacterRef.h"

class SetAnimAndWaitAction : public Action {
public:
    SetAnimAndWaitAction(CharacterRef character, StringHash animation, StringHash face, int32_t blend, bool wait)
        : character(character), animation(animation), face(face), blend(blend), wait(wait) {}

    bool start() override;
    void update(Fixed) override {}
    // A clip the character lacks, or one that loops, ends the wait at once:
    // no cutscene waits for ever on it.
    bool isFinished() const override;
    StringHash getName() const override;
    void dumpDetail() const override;

    CharacterRef character;
    StringHash animation;
    // Hash 0: the face stays.
    StringHash face;
    // 0: a plain switch.
    int32_t blend = 0;
    bool wait = false;
    // The clip could not be waited for (missing or looping).
    bool nothingToWaitFor = false;
};
