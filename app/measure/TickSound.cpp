#include "app/measure/TickSound.h"

#include "platform/ui/Resources.h"

#include <QSoundEffect>

namespace {

class WaveSound : public TickSound {
public:
    explicit WaveSound(int waveId)
    {
        effect_.setSource(ui::WaveUrl(waveId));
        effect_.setLoopCount(1);
    }

    void Play() override
    {
        // A tick that comes while the last one still sounds starts it again.
        effect_.stop();
        effect_.play();
    }

private:
    QSoundEffect effect_;
};

} // namespace

std::unique_ptr<TickSound> MakeWaveSound(int waveId)
{
    return std::make_unique<WaveSound>(waveId);
}
