/*
 * Starts a clip, and optionally a face, on the character when the step starts, and records whether
 * the clip can be waited for. It then polls the animator: for the cross-fade's end when blending,
 * otherwise for the clip's end.
 */
#include "SetAnimAndWaitAction.h"

#include <cstdio>

bool SetAnimAndWaitAction::start() {
    CharacterObject* who = character.find();
    // Set before the lookup so that a vanished character leaves nothing to wait for.
    nothingToWaitFor = true;
    if (!who) return false;
    Animator& animator = who->animator;
    if (blend != 0)
        animator.setAnimationBlend(animation.hash, animation.text, blend, 0);
    else
        animator.setAnimation(animation.hash, animation.text, Animator::kNormalSpeed, 0);
    if (face.hash != 0) who->setFace(face.hash, face.text, true);
    // The animator has reported a missing clip; a looping one never ends
    // (a cross-fade into one does).
    const Animation* clip = animator.current;
    nothingToWaitFor = !clip || clip->name.hash != animation.hash || (blend == 0 && clip->loops());
    return false;
}

bool SetAnimAndWaitAction::isFinished() const {
    // Without wait, the step ends on its first check, whatever the clip.
    if (!wait || nothingToWaitFor) return true;
    const CharacterObject* who = character.find();
    if (!who) return true;
    return blend != 0 ? who->animator.blending == 0 : who->animator.finished != 0;
}

StringHash SetAnimAndWaitAction::getName() const {
    if (!wait) return "SetAnim";
    return blend != 0 ? StringHash("SetAnimAndWaitBlend") : StringHash("SetAnimAndWait");
}

void SetAnimAndWaitAction::dumpDetail() const {
    if (wait && blend != 0) return;
    std::printf(" '%s'", nameText(animation));
}
