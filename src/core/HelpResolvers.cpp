#include "HelpResolvers.h"

#include <QHash>

namespace {
struct Registry {
    QHash<int, HelpResolvers::Resolver> byCode;
    HelpResolvers::CodeListResolver codeList;
    int generation = 0;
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
    ++registry().generation;
}

void HelpResolvers::setCodeList(CodeListResolver resolver)
{
    registry().codeList = std::move(resolver);
    ++registry().generation;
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
    const int generation = registry().generation;
    registry() = Registry{};
    registry().generation = generation + 1;
}

int HelpResolvers::generation()
{
    return registry().generation;
}

HelpResolvers::Answer HelpResolvers::answer(const QString &name, const DbError &error, const QString &readThrough)
{
    Answer a;
    a.readThrough = readThrough;
    if (error.isError())
        a.error = error;
    else
        a.name = name;
    return a;
}
