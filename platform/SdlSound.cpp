#include "platform/SdlSound.h"

#include <memory>
#include <utility>

#include "core/Sounds.h"
#include "platform/System.h"
#include "sound/Mixer.h"
#include "text/Settings.h"

namespace {
std::unique_ptr<TMixer> Mixer;

void SDLCALL FillAudio(void* mixer, Uint8* stream, int bytes) {
    static_cast<TMixer*>(mixer)->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}
}

void StartSound() {
    if (!YesNoSetting("MIGOTEK_SOUND", true)) return;
    QuietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 11 ms: a pop follows its burst closely.
    want.samples = 512;
    want.callback = FillAudio;
    // Made before the device opens: the callback may run at once.
    auto mixer = std::make_unique<TMixer>(want.freq);
    want.userdata = mixer.get();
    // No change allowed: SDL converts to what the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // No device (a machine without a sound card): the toy stays silent, and
    // the audio subsystem stays up unused, as the program never shuts SDL
    // down. Quitting it waits for SDL's ALSA hotplug thread, which sees that
    // it should end only every 100 ms: the title would show that much later.
    if (device == 0) return;
    Mixer = std::move(mixer);
    SoundSink = Mixer.get();
    SDL_PauseAudioDevice(device, 0);
}

void StartNames() {
    static bool started = false;
    // Without threads of its own, the program makes a name a turn.
    static std::unique_ptr<TNameVoice> here;
    if (here) {
        if (!Mixer->Names().MakeNextHere(*here)) here.reset();
        return;
    }
    if (std::exchange(started, true) || !Mixer) return;
    if (!YesNoSetting("MIGOTEK_SPEECH", true)) return;
    if (HasThreads()) {
        Mixer->Names().Make(NameVoice(), PutThreadBehind);
    } else if (auto voice = NameVoice(); voice->Open()) {
        here = std::move(voice);
    }
}

bool HandleSoundKey(const SDL_KeyboardEvent& key) {
    const bool chord = key.keysym.scancode == SDL_SCANCODE_M && (key.keysym.mod & KMOD_CTRL) &&
                       (key.keysym.mod & KMOD_ALT);
    if (chord && key.repeat == 0 && Mixer) Mixer->SetMuted(!Mixer->Muted());
    return chord;
}
