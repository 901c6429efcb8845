#include "UserSession.h"

namespace {
std::function<UserSession *()> &provider()
{
    static std::function<UserSession *()> p;
    return p;
}
std::function<void()> &releaser()
{
    static std::function<void()> r;
    return r;
}
} // namespace

UserSession *UserSession::current() { return provider() ? provider()() : nullptr; }

void UserSession::release()
{
    if (releaser())
        releaser()();
}

void UserSession::setProvider(std::function<UserSession *()> p) { provider() = std::move(p); }
void UserSession::setReleaser(std::function<void()> r) { releaser() = std::move(r); }
