/*
 * Masks secrets with three replacements run in turn over a copy of the text; the log-line form
 * then limits the length.
 */
#include "features/field_report/state/redaction.h"

#include <QRegularExpression>

namespace korvo {
using namespace Qt::StringLiterals;

QString redactSecrets(const QString &text)
{
    static const QRegularExpression token(uR"(eyJ[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]+)"_s);
    // Any letter case: "BEARER abc" is as much a credential as "Bearer abc".
    static const QRegularExpression bearer(uR"((bearer)\s+\S+)"_s, QRegularExpression::CaseInsensitiveOption);
    // A value ends at the next "&" or white space: "?api_key=abc&from=1" becomes
    // "?api_key=***&from=1".
    static const QRegularExpression parameter(
        uR"(([?&][A-Za-z0-9_-]*(?:token|secret|password|key|sig|auth|code|jwt|assertion|credential|session)[A-Za-z0-9_-]*)=[^&\s]*)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(token, u"***"_s);
    out.replace(bearer, u"\\1 ***"_s);
    out.replace(parameter, u"\\1=***"_s);
    return out;
}

QString redactLogLine(const QString &line)
{
    // Masking comes before the cut: a cut could remove a token's second dot, and the rest would no
    // longer match.
    QString out = redactSecrets(line);
    if (out.size() > lineLimit)
        out = out.left(lineLimit) + u"…"_s;
    return out;
}

} // namespace korvo
