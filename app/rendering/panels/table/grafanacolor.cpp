/*
 * Reads a cell's colour text by its prefix: "#" leads to the hex reader, "rgb" to the channel
 * reader, and other texts give no colour. Both readers return nothing on malformed input instead
 * of a partial colour.
 */
#include "rendering/panels/table/grafanacolor.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Takes 64 bits so that large numbers are limited before they are narrowed to int.
int grafanaColorClampChannel(qint64 value)
{
    return static_cast<int>(value < 0 ? 0 : value > 255 ? 255 : value);
}

std::optional<QColor> grafanaColorFromHex(QStringView digits)
{
    QString expanded;
    if (digits.size() == 3) {
        // Doubles each digit and appends an opaque alpha: "f80" becomes "ff8800FF".
        for (const QChar c : digits)
            expanded += QString(2, c);
        expanded += u"FF"_s;
    } else if (digits.size() == 6) {
        expanded = digits.toString() + u"FF"_s;
    } else if (digits.size() == 8) {
        expanded = digits.toString();
    } else {
        return std::nullopt;
    }
    // Checked digit by digit because toUInt() on its own also accepts forms such as a "0x" prefix
    // or a sign.
    for (const QChar c : expanded) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    bool ok = false;
    const uint rgba = expanded.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Red sits in the top byte and alpha in the lowest: FF880080 gives 255, 136, 0 and alpha 128.
    return QColor(static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF),
                  static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

std::optional<QColor> grafanaColorFromRgb(QStringView text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close < 0 || close < open)
        return std::nullopt;
    const QList<QStringView> parts = text.sliced(open + 1, close - open - 1).split(u',');
    if (parts.size() <= 2)
        return std::nullopt;
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const qint64 value = parts.at(i).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        channels[i] = grafanaColorClampChannel(value);
    }
    int alpha = 255;
    if (parts.size() > 3) {
        bool ok = false;
        double a = parts.at(3).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(a))
            a = 1.0;
        // Limiting the real value first keeps the integer cast in range. An alpha of 0.5 gives
        // 127.5, rounded to 128; an alpha of 7 becomes 2, then 510, then 255.
        alpha = grafanaColorClampChannel(static_cast<qint64>(std::round(std::clamp(a, -1.0, 2.0) * 255.0)));
    }
    return QColor(channels[0], channels[1], channels[2], alpha);
}

} // namespace

std::optional<QColor> parseGrafanaColor(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(u'#'))
        return grafanaColorFromHex(trimmed.sliced(1));
    // The prefix also matches "rgba", and the match is case-sensitive.
    if (trimmed.startsWith(u"rgb"))
        return grafanaColorFromRgb(trimmed);
    return std::nullopt;
}

} // namespace korvo
