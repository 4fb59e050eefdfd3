#pragma once

#include <string>

namespace services {

// Who sends a request. Every request of the tree database, the game service
// and analytics names its caller, and the access rules decide with it.
// Signed-in callers are made only by Auth from a live session; an operator
// caller belongs to the admin side of the process that hosts the services
// (the network server never hands one to a remote client).
class Caller {
public:
    static Caller Anonymous() { return Caller("", false); }
    static Caller Operator() { return Caller("", true); }

    const std::string& Uid() const { return m_uid; }
    bool IsSignedIn() const { return !m_uid.empty(); }
    bool IsOperator() const { return m_operator; }

private:
    friend class Auth;
    Caller(std::string uid, bool isOperator) : m_uid(std::move(uid)), m_operator(isOperator) {}
    std::string m_uid;
    bool m_operator = false;
};

}  // namespace services
