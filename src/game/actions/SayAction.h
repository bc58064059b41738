// A step that shows a string-table text in the dialogue box, optionally with
// a two-line choice, a camera pose and the speaker's clip and face, and
// waits until the text is typed out or until Cross has closed the box.
#pragma once

#include <characters/actions/Action.h>
#include <characters/actions/CharacterRef.h>
#include <engine/math/CameraTransform.h>

#include <EASTL/optional.h>

struct Camera;
struct DialogueBox;

class SayAction : public Action {
public:
    // The id's name is registered so that the debug dump can show it.
    SayAction(DialogueBox& box, StringHash textId, bool waitForClose);

    bool start() override;
    void update(Fixed) override {}
    bool isFinished() const override;
    StringHash getName() const override { return "Say"; }
    void dumpDetail() const override;

    // The game's box, which outlives every list.
    DialogueBox* box;
    uint32_t textId;
    // Null: the camera stays.
    Camera* cameraTarget = nullptr;
    CameraTransform cameraPose;
    eastl::optional<CharacterRef> speaker;
    // Hash 0: none.
    StringHash speakerAnimation;
    StringHash speakerFace;
    // Both non-zero: the box asks.
    uint32_t choiceA = 0;
    uint32_t choiceB = 0;
    bool waitForClose;
};
