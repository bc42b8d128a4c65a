#include "ScreenRegistry.h"

ScreenRegistry &ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

ScreenRegistry::ScreenRegistry()
{
    ScreenSource::install(this);
}

void ScreenRegistry::add(const QString &formName, Entry entry)
{
    m_entries.insert(formName, std::move(entry));
}

bool ScreenRegistry::contains(const QString &formName) const
{
    return m_entries.contains(formName);
}

const ScreenRegistry::Entry *ScreenRegistry::entry(const QString &formName) const
{
    const auto found = m_entries.constFind(formName);
    return found == m_entries.constEnd() ? nullptr : &found.value();
}

void ScreenRegistry::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

QWidget *ScreenRegistry::open(const QString &formName) const
{
    return m_opener ? m_opener(formName) : nullptr;
}

QWidget *ScreenRegistry::create(const QString &formName) const
{
    const Entry *found = entry(formName);
    return found ? found->create() : nullptr;
}
