// The audio service the game reaches through the process-wide pointer.
#pragma once

class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    virtual bool init() = 0;
    virtual void update() = 0;
    virtual void shutdown() = 0;
};

extern IAudioManager* audioManager;
