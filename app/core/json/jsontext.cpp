#include "core/json/jsontext.h"

#include <QJsonDocument>

namespace korvo {

QByteArray compactJsonText(const QJsonObject &object)
{
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Outside strings the writer puts only ASCII, so the UTF-8 of U+FEFF can
    // only stand inside one.
    text.replace("\xEF\xBB\xBF", "\\ufeff");
    return text;
}

} // namespace korvo
