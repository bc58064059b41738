// Steps the frame calls whose own code lives with another concern and has
// not been written yet. Each does nothing; a concern that defines one of them
// deletes its line here.
#include <game/Game.h>
