// House cutscenes whose own code lives with another concern and has not been
// written yet. Each does nothing; a concern that defines one of them deletes
// its line here (and the file when it is empty).
#include "SefaHouseLevelScript.h"

void SefaHouseLevelScript::playSitAtChairCutscene() {}
void SefaHouseLevelScript::playChairLeaveCutscene() {}
void SefaHouseLevelScript::playChairEffectCutscene() {}
void SefaHouseLevelScript::playExitChairRideCutscene() {}
