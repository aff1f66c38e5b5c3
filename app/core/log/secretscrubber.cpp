#include "core/log/secretscrubber.h"

#include <QRegularExpression>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

// "a|b|c" of the names, each matched literally.
template<std::size_t N>
QString alternatives(const std::array<QLatin1String, N> &names)
{
    QStringList escaped;
    for (const QLatin1String name : names)
        escaped.append(QRegularExpression::escape(QString(name)));
    return escaped.join(u'|');
}

const QList<Rule> &rules()
{
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    const QString mark = QString::fromUtf16(redactedMark);
    static const QList<Rule> all = {
        // Header values: "Cookie: a=b", "authorization=...", or a JSON member
        // whose value is a string or a list (the traffic log writes headers so).
        {QRegularExpression(uR"re(((?<![A-Za-z0-9_])"?(?:)re"_s + alternatives(secretHeaderNames)
                                + uR"re()"?\s*[:=]\s*))re"_s
                                + uR"re((\[[^\]]*\]?|"(?:[^"\\]|\\.)*"?|[^\r\n]*))re"_s,
                            ci),
         u"\\1"_s + mark},
        {QRegularExpression(uR"re(\b(bearer)\s+[A-Za-z0-9\-._~+/]+=*)re"_s, ci), u"\\1 "_s + mark},
        {QRegularExpression(uR"re((?<![A-Za-z0-9_\-])eyJ[A-Za-z0-9_\-]*\.[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]*)re"_s), mark},
        {QRegularExpression(uR"re(((?<![A-Za-z0-9_.%\-])(?:)re"_s + alternatives(secretFieldNames) + uR"re()=))re"_s
                                + uR"re([^&#\s"'<>]*)re"_s,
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
