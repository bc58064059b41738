/*
 * The text is shown when the step starts, together with any camera pose and the speaker's clip and
 * face; the step reports finished from one of the box's flags.
 */
#include "SayAction.h"

#include <game/ui/DialogueBox.h>

#include <engine/core/StringTable.h>
#include <engine/view/Camera.h>

#include <cstdio>

SayAction::SayAction(DialogueBox& box, StringHash id, bool waitForClose)
    : box(&box), textId(id.hash), waitForClose(waitForClose) {
    // The name is registered only when the id carries its text.
    if (id.text) StringHash::registerName(id, id.text);
}

bool SayAction::start() {
    const eastl::string& text = getString(StringHash(textId));
    // A choice is shown only when both ids are non-zero; a single id falls back to plain text.
    if (choiceA != 0 && choiceB != 0)
        box->ask(text, getString(StringHash(choiceA)), getString(StringHash(choiceB)));
    else
        box->say(text);
    if (cameraTarget) cameraTarget->setPose(cameraPose);
    if (speaker) {
        if (CharacterObject* who = speaker->find()) {
            if (speakerAnimation.hash != 0)
                who->animator.setAnimation(speakerAnimation.hash, speakerAnimation.text, Animator::kNormalSpeed, 0);
            if (speakerFace.hash != 0) who->setFace(speakerFace.hash, speakerFace.text, true);
        }
    }
    return false;
}

// waitForClose picks the flag: closed when true, textComplete otherwise.
bool SayAction::isFinished() const { return waitForClose ? box->closed : box->textComplete; }

void SayAction::dumpDetail() const { std::printf(" '%s'", StringHash::nameOf(textId)); }
