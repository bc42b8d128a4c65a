#include "SchemaDefinition.h"

namespace {

ColumnDefinition column(const QString &name,
                        ColumnDefinition::Type type,
                        ColumnDefinition::Key key = ColumnDefinition::Key::None)
{
    ColumnDefinition definition;
    definition.name = name;
    definition.type = type;
    definition.key = key;
    return definition;
}

} // namespace

ColumnDefinition ColumnDefinition::whole(const QString &name, std::optional<int> byDefault)
{
    ColumnDefinition definition = column(name, Type::Whole);
    definition.byDefault = byDefault;
    return definition;
}

ColumnDefinition ColumnDefinition::money(const QString &name, std::optional<int> byDefault)
{
    ColumnDefinition definition = column(name, Type::Money);
    definition.byDefault = byDefault;
    return definition;
}

ColumnDefinition ColumnDefinition::text(const QString &name, int size)
{
    ColumnDefinition definition = column(name, Type::Text);
    definition.size = size;
    return definition;
}

ColumnDefinition ColumnDefinition::date(const QString &name)
{
    return column(name, Type::Date);
}

ColumnDefinition ColumnDefinition::time(const QString &name)
{
    return column(name, Type::Time);
}

ColumnDefinition ColumnDefinition::givenKey(const QString &name)
{
    return column(name, Type::Whole, Key::Given);
}

ColumnDefinition ColumnDefinition::generatedKey(const QString &name)
{
    return column(name, Type::Whole, Key::Generated);
}

ColumnDefinition ColumnDefinition::unique(const QString &name)
{
    return column(name, Type::Whole, Key::Unique);
}
