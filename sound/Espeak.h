#pragma once
// The names spoken by eSpeak NG, in the process, in the language the texts
// follow. The library keeps its state in globals: one such voice at a time,
// used from one thread. The library is started by the first voice opened and
// stays (a few megabytes of voice data).
#include "sound/Names.h"
#include "sound/VoiceChoice.h"

class TEspeakVoice : public TNameVoice {
public:
    explicit TEspeakVoice(TLocaleVariables locale) : locale_(std::move(locale)) {}

    // Reads the voice data (ESPEAK_DATA_PATH, else where the package puts
    // it) and picks the voice. Without the data, or without a voice for the
    // language or English, false, and nothing is written anywhere.
    bool Open() override;
    int32_t Rate() const override { return rate_; }
    std::vector<float> Say(char character) override;

    // The voice picked by Open ("pl", "en-us"...).
    const std::string& Language() const { return language_; }

private:
    TLocaleVariables locale_;
    std::string language_;
    int32_t rate_ = 0;
};
