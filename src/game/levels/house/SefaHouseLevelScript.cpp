#include "SefaHouseLevelScript.h"

#include <game/Game.h>

SefaHouseLevelScript* SefaHouseLevelScript::of(Game& game) {
    return dynamic_cast<SefaHouseLevelScript*>(game.levelScript.get());
}

void SefaHouseLevelScript::onLevelStart() {}
void SefaHouseLevelScript::onLevelUnload() {}
bool SefaHouseLevelScript::onTriggerInteract(StringHash tag) {
    (void)tag;
    return false;
}
bool SefaHouseLevelScript::onTriggerEnter(StringHash tag) {
    (void)tag;
    return true;
}
void SefaHouseLevelScript::update(Fixed dt) { (void)dt; }
void SefaHouseLevelScript::draw() {}
void SefaHouseLevelScript::onLevelStarted() {}
void SefaHouseLevelScript::loadResources(Game& owner) { (void)owner; }

void SefaHouseLevelScript::setTVBrightness(Fixed t) { (void)t; }
void SefaHouseLevelScript::turnTVOff() {}
void SefaHouseLevelScript::setTVImage(int32_t image) { (void)image; }
void SefaHouseLevelScript::playTurnTVCutscene(bool on) { (void)on; }
