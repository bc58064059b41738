// Playing action lists by name, and the framing steps of the cutscenes that
// take the game out of gameplay: the letterbox, every character idle, and
// the way back with the head look-at and the idle clip.
#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/actions/SayAction.h>

#include <characters/actions/PlayingActionLists.h>

void Game::playActionList(ActionList&& list) { ::playActionList(std::move(list)); }

void Game::stopActionList(StringHash name) { ::stopActionList(name); }

bool Game::isActionListPlaying(StringHash name) { return ::isActionListPlaying(name); }

void Game::updateActionLists(Fixed dt) { updatePlayingActionLists(dt); }

void Game::clearActionLists() { playingActionLists.clear(); }

void Game::beginCutscene(actions::ActionListBuilder& builder) {
    builder.pendingJumpTag = "begin cutscene";
    builder.doFunc([this] {
        player.goToIdle();
        // The NPCs that move by themselves stop where they are.
        for (CharacterObject& npc : characters)
            if (npc.active && !npc.onlyWhenMoving) npc.goToIdle();
        gameState = GameState::Cutscene;
        letterboxHeight = 0;
        letterboxGrowing = true;
    });
}

void Game::endCutscene(actions::ActionListBuilder& builder, bool restoreCamera) {
    builder.pendingJumpTag = "exit cutscene";
    builder.doFunc([this, restoreCamera] {
        letterboxGrowing = false;
        // A level switch the cutscene asked for ends the cutscene itself.
        if (gameState == GameState::LevelTransition) return;
        if (restoreCamera) camera.setPose({cutsceneReturnPose.position, {cutsceneReturnPose.pitch, cutsceneReturnPose.yaw}});
        followCamera.yaw = camera.yaw;
        gameState = GameState::Gameplay;
        player.lookAtFixed = 0;
        const bool wasEnabled = player.lookAtEnabled != 0;
        player.lookAtActive = 1;
        player.lookAtEnabled = 1;
        if (!wasEnabled) {
            player.headYaw = 0;
            player.headPitch = 0;
        }
        player.animator.setAnimation(StringHash("Idle"));
    });
}

void Game::playInteractObjectCutscene() {
    actions::ActionListBuilder builder(*this, "interactObject");
    beginCutscene(builder);
    builder.addAction(eastl::make_unique<SayAction>(dialogueBox, "DOOR_CLOSED_STRING", true));
    endCutscene(builder, false);
    playActionList(builder.takeList());
}
