// "notification": a centred notice at the bottom of the screen, typed out and
// confirmed with Cross. A new notice replaces one still showing.
#include "NotificationCutscene.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/overlays/NotificationLayout.h>

#include <utility>

namespace {

constexpr int32_t kTypeTime = 2048;

}  // namespace

void addTypeOutAndConfirmSteps(actions::ActionListBuilder& builder, Game& game) {
    Game* g = &game;
    builder.lerp(
        [g](Fixed t) {
            g->notification.shownChars = Fixed::fromRaw(t.raw() * int32_t(g->notification.text.size()));
        },
        Fixed::fromRaw(kTypeTime));
    builder.waitWhile([g](Fixed) { return !g->notification.confirmed; });
    builder.doFunc([g] {
        g->notification.active = false;
        g->playerControl = true;
    });
}

void Game::playNotificationCutscene(eastl::basic_string_view<char> text) {
    // The old notice's last step never runs; the new one takes control and
    // gives it back.
    if (isActionListPlaying(kNotificationList)) stopActionList(kNotificationList);
    actions::ActionListBuilder builder(*this, kNotificationList);
    // A copy: the caller's text may be a temporary gone before the step runs.
    builder.doFunc([this, copy = eastl::string(text)] {
        showNotification(notification, copy, font);
        playerControl = false;
    });
    addTypeOutAndConfirmSteps(builder, *this);
    playActionList(builder.takeList());
}
