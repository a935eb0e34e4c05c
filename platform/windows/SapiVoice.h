#pragma once
// The names spoken by Windows' own voices (SAPI), rendered into memory rather
// than to the speakers. Open, Say and the destructor all run on one thread,
// the names' worker: the voice's COM objects belong to the thread that opened
// them.
#include <cstdint>
#include <memory>
#include <string>

#include "sound/Names.h"

class TSapiVoice : public TNameVoice {
public:
    // `language`: a LANGID, the user's display language. `tag`: a language
    // tag from LANGUAGE or LANG ("pl", "en-us", "pt_BR.UTF-8"), which wins
    // when it names a language Windows knows.
    explicit TSapiVoice(uint16_t language, const std::string& tag = {});
    ~TSapiVoice() override;
    TSapiVoice(const TSapiVoice&) = delete;
    TSapiVoice& operator=(const TSapiVoice&) = delete;

    // Picks an installed voice of the language, else an English one. False,
    // with nothing written anywhere, when there is none or the voice can't
    // speak into memory (Wine's can't).
    bool Open() override;
    int32_t Rate() const override { return rate_; }
    std::vector<float> Say(char character) override;

    // The LANGID sought, from the tag or the display language.
    uint16_t Wanted() const { return wanted_; }

private:
    struct TState;
    std::unique_ptr<TState> state_;
    uint16_t wanted_;
    bool comStarted_ = false;
    int32_t rate_ = 0;
};
