// The real shell (window, bindings file or defaults, fixed-step loop) with a
// game that only reports the pad: each step it prints "pressed <action>" and
// "released <action>" for every pad button whose action changed, so that
// tests/e2e/input_pad_actions.sh can type into the window and read back what
// the game would see.
#include <pc/app/PCApplication.h>
#include <pc/input/PadManager.h>

#include <cstdio>

namespace {

constexpr int kPadButtonCount = 16;

class PadEcho final : public PCApplication {
public:
    void prepare() override {
        setWindowTitle("Pad echo");
        PadManager::actionMapping = &actionMapping;
    }

    void update() override {
        for (int i = 0; i < kPadButtonCount; ++i) {
            const auto button = PadManager::Button(i);
            if (PadManager::wasButtonPressed(button)) std::printf("pressed %s\n", padButtonName(button));
            if (PadManager::wasButtonReleased(button)) std::printf("released %s\n", padButtonName(button));
        }
        // The reader polls the log while the program runs.
        std::fflush(stdout);
    }
};

}  // namespace

int main(int, char**) {
    PadEcho app;
    return app.run();
}
