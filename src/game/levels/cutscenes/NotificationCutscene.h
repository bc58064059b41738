// The end every notice shares, the notification cutscene's and the get-item
// notice's: the text typed out over half a second, then a wait for the
// Cross that confirms it, then the notice gone and control back.
#pragma once

#include <engine/core/StringHash.h>

class Game;
namespace actions {
class ActionListBuilder;
}

// The action list of a notice (Game::playNotificationCutscene).
inline constexpr StringHash kNotificationList = "notification";

void addTypeOutAndConfirmSteps(actions::ActionListBuilder& builder, Game& game);
