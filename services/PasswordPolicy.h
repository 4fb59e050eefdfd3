#pragma once

#include <cstddef>
#include <string_view>

#include "services/Status.h"

namespace services {

// The passwords a new account may use: valid UTF-8, at least `minLength`
// characters (code points), not only white space, and not one of the most
// common passwords (compared without regard to ASCII case). Each refusal is
// WeakPassword with a sentence the sign-up screen shows as it stands.
Status CheckPasswordPolicy(std::string_view password, std::size_t minLength);

}  // namespace services
