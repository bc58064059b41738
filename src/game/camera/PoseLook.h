// The head of a character posing for the camera (photo mode's pose and the
// final cutscene's): held on a point a little above the camera, facing it
// straight and tipped slightly down.
#pragma once

struct Camera;
struct CharacterObject;

void lookAtCameraForPose(CharacterObject& character, const Camera& camera);
