#include "ChairMotion.h"

namespace chair {

namespace {

// Back ease constants: 3.5949 and 2.5947 in 4.12.
constexpr int64_t kBackScale = 14724;
constexpr int64_t kBackOffset = 10628;

// Bounce ease constants: 7.5625 and 2.75 in 4.12.
constexpr int32_t kBounceN = 30976;
constexpr uint32_t kBounceD = 11264;

// k / 2.75 for k in 4.12, truncated to whole units.
constexpr int32_t overD(uint32_t k) { return int32_t(uint64_t(k) * 4096 / kBounceD); }

// n * u * u in 4.12, each product truncated toward zero.
int32_t bounceArc(int32_t u) {
    const Fixed n = Fixed::fromRaw(kBounceN);
    const Fixed x = Fixed::fromRaw(u);
    return (n * x * x).raw();
}

constexpr int32_t kLiftTop = 246;
constexpr int32_t kStandUpReach = 410;
// Facing further left than this the player would step into the desk.
constexpr Angle kStandUpLeftmost = -410;
constexpr Angle kStandUpFallback = 1792;
// Beyond this wrapped yaw the turn time is taken by a shift instead.
constexpr Angle kTurnTimeShiftFrom = 718;
constexpr int64_t kTurnTimeScale = 2867;

}  // namespace

int32_t backInOut(int32_t t) {
    const int64_t u = int64_t(t) * 2;
    if (t < 2048) return int32_t(quarterDiv(quarterDiv(u * u) * (quarterDiv(u * kBackScale) - kBackOffset)));
    const int64_t w = u - 8192;
    return int32_t(quarterDiv(quarterDiv(w * w) * (quarterDiv(w * kBackScale) + kBackOffset)) + 8192);
}

int32_t bounceOut(int32_t t) {
    if (t < overD(4096)) return bounceArc(t);
    if (t < overD(8192)) return bounceArc(t - overD(6144)) + 3072;
    if (t < overD(10240)) return bounceArc(t - overD(9216)) + 3840;
    return bounceArc(t - overD(10752)) + 4032;
}

int32_t deskTurnTime(Angle y0) {
    const int64_t v = (4 * int64_t(y0) + 4096) * kTurnTimeScale;
    const Angle magnitude = y0 < 0 ? -y0 : y0;
    return int32_t(magnitude < kTurnTimeShiftFrom ? quarterDiv(v) : v >> 14);
}

Angle deskTurnYaw(Angle y0, int32_t t) {
    const int32_t s = t >> 2;
    if (s == 0) return y0;
    if (s == 1024) return kDeskYaw;
    Angle d = kDeskYaw - y0;
    if (d > 1024)
        d = -3072 - y0;
    else if (d < -1024)
        d = 1024 - y0;
    return y0 + Angle(int64_t(d) * s / 1024);
}

Angle seatTurnBackYaw(Angle c0, int32_t t) {
    const int32_t s = t >> 2;
    if (s >= 1024) return 0;
    const Angle target = c0 < -1024 ? -2048 : (c0 <= 1024 ? 0 : 2048);
    return c0 + Angle(int64_t(target - c0) * s / 1024);
}

psyqo::Vec3 standUpPoint(const psyqo::Vec3& seat, Angle yaw) {
    Angle a = wrapAngle(yaw);
    if (a < kStandUpLeftmost) a = kStandUpFallback;
    return seat + psyqo::Vec3::fromRaw(int32_t(quarterDiv(int64_t(kStandUpReach) * fixedSin(a))), 0,
                                       int32_t(quarterDiv(int64_t(kStandUpReach) * fixedCos(a))));
}

int32_t liftHeight(int32_t t) { return int32_t(quarterDiv(quarterDiv(int64_t(backInOut(t)) * 2048) * kLiftTop)); }

int32_t dropHeight(int32_t t) { return kLiftTop - int32_t(quarterDiv(int64_t(bounceOut(t)) * kLiftTop)); }

}  // namespace chair
