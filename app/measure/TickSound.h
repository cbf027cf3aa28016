#pragma once
#include <memory>

// A short sound played without waiting for it to end. The scan page ticks once
// per elapsed second through one of these; tests give it one that counts.
class TickSound {
public:
    virtual ~TickSound() = default;
    virtual void Play() = 0;
};

// A WAVE resource played through the machine's audio output; silent where
// there is none. Build and play it on the GUI thread.
std::unique_ptr<TickSound> MakeWaveSound(int waveId);
