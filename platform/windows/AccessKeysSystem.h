// The accessibility settings of the user's session, through
// SystemParametersInfoW (user32).
#pragma once

#include "platform/windows/AccessKeys.h"

class WindowsAccessSystem final : public TAccessSystem {
public:
    bool Get(TAccessKeys& keys) override;
    bool Set(const TAccessKeys& keys) override;
};
