// The state the game's code keeps outside the Game object, as the console
// kept it in fixed memory: fog and draw distance, the random generator, the
// placement of video memory, the GTE registers, the string table, the debug
// text, the sound voices and the frame packets. A program builds one game; a
// process that builds one game after another (the tests) starts each from
// these start values, so no game sees what an earlier one left.
#pragma once

void resetProcessGlobals();
