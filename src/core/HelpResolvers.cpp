#include "HelpResolvers.h"

#include <QHash>

namespace {
struct Registry {
    QHash<int, HelpResolvers::Resolver> byCode;
    HelpResolvers::CodeListResolver codeList;
};
Registry &registry()
{
    static Registry r;
    return r;
}
} // namespace

void HelpResolvers::set(int helpCode, Resolver resolver)
{
    registry().byCode.insert(helpCode, std::move(resolver));
}

void HelpResolvers::setCodeList(CodeListResolver resolver)
{
    registry().codeList = std::move(resolver);
}

const HelpResolvers::Resolver *HelpResolvers::find(int helpCode)
{
    const auto it = registry().byCode.constFind(helpCode);
    return it == registry().byCode.cend() ? nullptr : &it.value();
}

const HelpResolvers::CodeListResolver *HelpResolvers::codeList()
{
    return registry().codeList ? &registry().codeList : nullptr;
}

void HelpResolvers::clear()
{
    registry() = Registry{};
}
