// The small pictures drawn over the scene from the UI texture: sleep
// bubbles above sleeping characters, the bedtime countdown, the item-get
// icon rising over the player and the blinking arrow of a notification.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Vector.h>
#include <engine/vram/TextureInfo.h>

#include <cstdint>

struct Camera;
struct CharacterObject;
struct Notification;

// A bubble above the character's head, by the shared animation frame 0..3
// (other frames draw nothing). Leaves the camera rotation in the GTE.
void drawSleepBubble(const CharacterObject& character, const Camera& camera, const TextureInfo& uiTexture,
                     int32_t cursorFrame);

// The clock and the digit of the seconds left, both only while lit: they
// blink together, half a second on and half a second off.
void drawBedCountdown(const TextureInfo& uiTexture, bool lit, int32_t value);

// The icon over the player's head, risen `rise` pixels (4.12): it slides in
// and then fades out through two blending modes.
void drawItemGetIcon(const TextureInfo& uiTexture, const Camera& camera, const psyqo::Vec3& playerPosition,
                     int32_t rise);

// Advances the notification's arrow once the whole text is shown: while lit
// it waits 0.3 s then goes dark (nothing drawn that frame) for 0.1 s. True
// when the arrow is to be drawn this frame.
bool stepNotificationArrow(Notification& notification, Fixed dt);

// The arrow of a notification waiting for Cross.
void drawNotificationArrow(const TextureInfo& uiTexture);

// How many characters of the notification are shown: the revealed count to
// the nearest whole, never more than the text holds.
size_t shownCharacters(const Notification& notification);
