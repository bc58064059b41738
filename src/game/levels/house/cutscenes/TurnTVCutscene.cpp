// "turn_tv": the player switches the house TV on or off. In a dream a
// switch-on may tune the set to the frame shown last, or to the kalimba
// picture, whose scene the list then opens.
#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <engine/core/Random.h>
#include <engine/view/GteLoad.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/levels/house/cutscenes/DreamFade.h>

namespace {

constexpr uint32_t kQuarterOfDraws = 0x1FFFFFFF;
constexpr uint32_t kEighthOfDraws = 0x0FFFFFFF;

enum class Picture { Plain, Frame, Kalimba };

// Steps the game's random state twice and picks the dream picture; the
// switch-on count and first-run flag are the program's (Game's), so a level
// change keeps them.
Picture chooseDreamPicture(Game& g, bool& showsFrame) {
    const uint32_t n = ++g.tvTurnOnCount;
    nextRandom();
    const uint32_t s1 = randomState;
    nextRandom();
    const uint32_t s2 = randomState;
    const bool frame = s2 <= kQuarterOfDraws;
    showsFrame = frame;
    if (g.tvFirstRun && n == 2) {
        showsFrame = true;
        return Picture::Frame;
    }
    if (g.tvFirstRun && n > 3) {
        g.tvFirstRun = false;
        return frame ? Picture::Frame : Picture::Kalimba;
    }
    if (frame) return Picture::Frame;
    return s1 <= kEighthOfDraws ? Picture::Kalimba : Picture::Plain;
}

constexpr uint16_t kTVSoundVolume = 4095;
constexpr uint16_t kKalimbaTopVolume = 5461;

}  // namespace

void SefaHouseLevelScript::playTurnTVCutscene(bool on) {
    Game& g = *game;
    if (Game::isActionListPlaying("turn_tv")) Game::stopActionList("turn_tv");

    bool kalimbaPicture = false;
    if (on && g.isDreaming) {
        switch (chooseDreamPicture(g, tvShowsFrame)) {
            case Picture::Frame:
                g.level.showObject(hashName("TVScreenFake"), "TVScreenFake");
                g.level.hideObject(hashName("TVScreen"), "TVScreen");
                setTVImage(1);
                break;
            case Picture::Plain: setTVImage(1); break;
            case Picture::Kalimba:
                setTVImage(3);
                kalimbaPicture = true;
                break;
        }
    }

    // The steps find the house's script when they run: a level switch in
    // between leaves them nothing to light.
    Game* gp = &g;
    const auto house = [gp] { return SefaHouseLevelScript::of(*gp); };
    const bool seated = g.player.seated != 0;

    actions::ActionListBuilder builder(g, "turn_tv");
    builder.doFunc([gp] {
        gp->player.goToIdle();
        gp->playerControl = false;
    });
    builder.setAnimAndWaitBlend(g.player, seated ? "SitChairTurnTV" : "TurnTV", 164);
    builder.delay(Fixed::fromRaw(1024));
    builder.doFunc([gp, house, on, kalimbaPicture] {
        playSFX(SoundHandle(gp->houseSounds.tv_on), 0, kTVSoundVolume, true);
        gp->player.animator.setAnimationBlend(gp->player.seated ? StringHash("SitChair") : StringHash("Idle"), 123);
        if (SefaHouseLevelScript* script = house()) script->setTVLight(Fixed::fromRaw(on ? 8192 : 4096));
        if (kalimbaPicture) {
            if (gp->dreamVoice != -1) {
                stopVoice(gp->dreamVoice);
                gp->dreamVoice = -1;
            }
            gp->kalimba.voice = playSFX(SoundHandle(gp->houseSounds.kalimba), 0, kFullVolume, true);
            setVoiceFade(gp->kalimba.voice, true, 0, kKalimbaTopVolume, 4096);
        }
        if (!on && gp->kalimba.voice != -1) {
            // The kalimba music ends with the picture; the dream sound comes back.
            stopVoice(gp->kalimba.voice);
            gp->kalimba.voice = -1;
            gp->dreamVoice = playSFX(SoundHandle(gp->sounds.dream), 0, kFullVolume, true);
            setVoiceFade(gp->dreamVoice, true, 0, kFullVolume, kDreamFadeTime);
        }
    });
    builder.lerp(
        [house, on](Fixed t) {
            if (SefaHouseLevelScript* script = house()) script->setTVBrightness(on ? t : Fixed::one() - t);
        },
        Fixed::fromRaw(4096));
    builder.doFunc([gp, house, on] {
        gp->playerControl = true;
        if (!on)
            if (SefaHouseLevelScript* script = house()) script->turnTVOff();
    });
    if (kalimbaPicture) {
        builder.doFunc([gp] {
            gp->followCamera.active = false;
            gp->playerControl = false;
        });
        builder.delay(Fixed::fromRaw(1024));
        builder.doFunc([gp] {
            if (!gp->player.seated) gp->player.animator.setAnimationBlend(StringHash("IdleJam"), 410);
        });
        builder.parallelBegin();
        builder.moveCamera({psyqo::Vec3::fromRaw(-2282, 839, -37406), {102, 556}}, Fixed::fromRaw(12288));
        builder.delay(Fixed::fromRaw(12288));
        builder.parallelEnd();
        builder.doFunc([gp] { gp->playKalimbaEnterCutscene(); });
    }
    Game::playActionList(builder.takeList());
}
