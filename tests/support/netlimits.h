#pragma once

#include "platform/net/http.h"

// Tight limits of the HTTP requests for one test, the ones before afterwards.
// Header only: the tests that use it link the network layer themselves.
class NetLimitsGuard {
public:
    explicit NetLimitsGuard(const net::Limits &limits) : m_previous(net::limits()) { net::setLimits(limits); }
    ~NetLimitsGuard() { net::setLimits(m_previous); }
    NetLimitsGuard(const NetLimitsGuard &) = delete;
    NetLimitsGuard &operator=(const NetLimitsGuard &) = delete;

private:
    net::Limits m_previous;
};
