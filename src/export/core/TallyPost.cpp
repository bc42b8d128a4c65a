#include "TallyPost.h"

#include "DbError.h"

TallyPost TallyPost::failed(int number, const QString &description)
{
    // The poster's own form: number, " / ", description.
    return {Result::Failed, DbError(number, description).text(QStringLiteral(" / ")), number};
}
