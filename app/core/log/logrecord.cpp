/*
 * Joins a record into one text, adding the error and stack parts only when the record has them.
 */
#include "core/log/logrecord.h"

namespace korvo {
using namespace Qt::StringLiterals;

QString LogRecord::text() const
{
    QString out = u'[' + title + u"] "_s + message;
    if (hasError())
        out += u'\n' + errorType + u": "_s + errorMessage;
    if (stack && !stack->isEmpty())
        out += u'\n' + stack->toString();
    return out;
}

} // namespace korvo
