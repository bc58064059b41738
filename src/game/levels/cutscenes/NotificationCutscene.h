// The end every notice shares, the notification cutscene's and the get-item
// notice's: the text typed out over half a second, then a wait for the
// Cross that confirms it, then the notice gone and control back.
#pragma once

class Game;
namespace actions {
class ActionListBuilder;
}

void addTypeOutAndConfirmSteps(actions::ActionListBuilder& builder, Game& game);
