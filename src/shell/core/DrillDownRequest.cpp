#include "DrillDownRequest.h"

DrillDownRequest &DrillDownRequest::instance()
{
    static DrillDownRequest request;
    return request;
}

qint64 DrillDownRequest::takeCode()
{
    const qint64 taken = code;
    code = 0;
    return taken;
}
