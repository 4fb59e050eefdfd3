#pragma once
// The authentication service: e-mail accounts and sign-in with the game
// service's one-time server authorization code. Results arrive as tasks;
// a fault carries a message the player can act on.

#include <string>

#include "platform/online/Task.h"

namespace online {

struct AuthResult {
    std::string userId;
};

// A sign-in credential made from the game service's server authorization code.
struct Credential {
    std::string serverAuthCode;
    static Credential FromServerAuthCode(std::string code) { return Credential{std::move(code)}; }
};

class AuthService {
public:
    virtual ~AuthService() = default;

    virtual Task<AuthResult> CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                                 const std::string& password) = 0;
    virtual Task<AuthResult> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) = 0;
    virtual Task<AuthResult> SignInWithCredentialAsync(const Credential& credential) = 0;
    // Ends the session at once; database requests made afterwards are anonymous.
    virtual void SignOut() = 0;
    // The signed-in account's user id; empty when nobody is signed in.
    virtual std::string CurrentUserId() const = 0;
};

}  // namespace online
