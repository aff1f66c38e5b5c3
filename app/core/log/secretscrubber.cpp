#include "core/log/secretscrubber.h"

#include <QRegularExpression>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

const QList<Rule> &rules()
{
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    const QString mark = QString::fromUtf16(redactedMark);
    static const QList<Rule> all = {
        // Header values: "Cookie: a=b", "authorization=...", or a JSON member
        // whose value is a string or a list (the traffic log writes headers so).
        {QRegularExpression(uR"re(((?<![A-Za-z0-9_])"?(?:authorization|cookie|set-cookie)"?\s*[:=]\s*))re"
                            uR"re((\[[^\]]*\]?|"(?:[^"\\]|\\.)*"?|[^\r\n]*))re"_s,
                            ci),
         u"\\1"_s + mark},
        {QRegularExpression(uR"re(\b(bearer)\s+[A-Za-z0-9\-._~+/]+=*)re"_s, ci), u"\\1 "_s + mark},
        {QRegularExpression(uR"re((?<![A-Za-z0-9_\-])eyJ[A-Za-z0-9_\-]*\.[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]*)re"_s), mark},
        {QRegularExpression(uR"re(((?<![A-Za-z0-9_.%\-])(?:token|code|password|secret|refresh_token|id_token|access_token)=))re"
                            uR"re([^&#\s"'<>]*)re"_s,
                            ci),
         u"\\1"_s + mark},
    };
    return all;
}

} // namespace

QString scrubSecrets(const QString &text)
{
    QString out = text;
    for (const Rule &rule : rules())
        out.replace(rule.pattern, rule.replacement);
    return out;
}

} // namespace korvo
