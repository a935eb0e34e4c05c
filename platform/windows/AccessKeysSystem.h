// The accessibility settings of the user's session, through
// SystemParametersInfoW (user32), and the sign-in they belong to.
#pragma once

#include "platform/windows/AccessKeys.h"

class WindowsAccessSystem final : public TAccessSystem {
public:
    bool Get(TAccessKeys& keys) override;
    bool Set(const TAccessKeys& keys) override;
    std::string SignIn() override;
};
