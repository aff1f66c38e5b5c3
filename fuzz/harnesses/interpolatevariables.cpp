// Dashboard-authored text with variable references, as queries and titles
// carry them: the first line is the text, the rest a JSON object with the
// selected "values" (name to text) and the template variables ("list", as
// the dashboard's templating list). The answer must be the same every
// time, and text without a reference comes back as it was.
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "data/sitedata/interpolation/interpolation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

int interpolateVariables(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(bytes(data, size));
    const qsizetype lineBreak = input.indexOf(u'\n');
    const QString text = lineBreak < 0 ? input : input.left(lineBreak);
    const QJsonObject object =
        lineBreak < 0 ? QJsonObject() : QJsonDocument::fromJson(input.mid(lineBreak + 1).toUtf8()).object();

    TemplateValues values;
    const QJsonObject chosen = object.value(QStringLiteral("values")).toObject();
    for (auto it = chosen.begin(); it != chosen.end(); ++it)
        values.insert(it.key(), it.value().toString());
    QList<TemplateVariable> variables;
    for (const QJsonValue &entry : object.value(QStringLiteral("list")).toArray()) {
        try {
            variables.append(TemplateVariable::fromJson(entry.toObject()));
        } catch (const ModelReadError &) {
        }
    }

    const QString once = korvo::interpolateVariables(text, values, variables);
    require(korvo::interpolateVariables(text, values, variables) == once, "the same text the same way");
    if (!text.contains(u'$'))
        require(once == text, "text without a reference is itself");
    require(korvo::interpolateVariables(text, {}, {}) == text, "no values and no variables leave the text");
    (void)korvo::interpolateVariables(once, values, variables);
    return 0;
}

} // namespace korvo::fuzz
