/*
 * Builds addresses under a root that may be replaced while other threads read it, hence its lock,
 * and finds modules by name in a map without one.
 */
#include "standin/Context.h"

#include "standin/Operation.h"

namespace standin {

std::string Context::url(std::string_view path) const
{
    std::lock_guard lock(m_rootMutex);
    std::string result = m_root;
    if (!path.empty() && path.front() != '/')
        result += '/';
    result += path;
    return result;
}

std::string Context::root() const
{
    std::lock_guard lock(m_rootMutex);
    return m_root;
}

void Context::setRoot(std::string root)
{
    // All trailing slashes go, as url() adds its own: "host//" becomes "host", and url("a") gives
    // "host/a".
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    std::lock_guard lock(m_rootMutex);
    m_root = std::move(root);
}

Module* Context::module(std::string_view name) const
{
    auto it = m_modules.find(name);
    return it == m_modules.end() ? nullptr : it->second;
}

void Context::addModule(Module& module)
{
    m_modules[module.name()] = &module;
}

} // namespace standin
