/*
 * Builds the JSON body of one event. Stack lines are parsed into frame objects and reversed,
 * breadcrumbs become a list in their given order, and both are placed beside the event's own
 * fields. Text is copied as it stands, so masking has to happen before the event is filled in.
 */
#include "core/log/errortrackingevent.h"

#include <QJsonArray>
#include <QUuid>

namespace korvo {
using namespace Qt::StringLiterals;

QString errorTrackingLevelName(ErrorTrackingLevel level)
{
    switch (level) {
    case ErrorTrackingLevel::Fatal: return u"fatal"_s;
    case ErrorTrackingLevel::Error: return u"error"_s;
    case ErrorTrackingLevel::Warning: return u"warning"_s;
    case ErrorTrackingLevel::Info: return u"info"_s;
    case ErrorTrackingLevel::Debug: return u"debug"_s;
    }
    // Reached only by a value outside the enum.
    return u"info"_s;
}

namespace {

QString isoUtc(const QDateTime &time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// A frame as the stack capture writes it: "module(function+0x1f) [0x7f00]".
QJsonObject frameJson(const QString &line)
{
    QJsonObject frame;
    // For "module(function+0x1f) [0x7f00]" the package is "module", the function "function" and
    // the address "0x7f00".
    const auto open = line.indexOf(u'(');
    const auto close = line.indexOf(u')', open);
    const auto addrOpen = line.lastIndexOf(u'[');
    const auto addrClose = line.lastIndexOf(u']');
    // A line without a parenthesised symbol is kept whole as the function, so no frame is lost.
    if (open < 0 || close < 0) {
        frame.insert(u"function"_s, line.trimmed());
        return frame;
    }
    if (open > 0)
        frame.insert(u"package"_s, line.left(open));
    const QString symbol = line.mid(open + 1, close - open - 1);
    // The last plus starts the offset, so "operator++0x1f" still yields "operator+".
    const auto plus = symbol.lastIndexOf(u'+');
    const QString function = plus >= 0 ? symbol.left(plus) : symbol;
    // A symbol with only an offset, such as "(+0x1f)", leaves the function out instead of sending
    // an empty name.
    if (!function.isEmpty())
        frame.insert(u"function"_s, function);
    // The brackets must come after the symbol, so a "[" inside the module path or symbol is not
    // taken for an address.
    if (addrOpen > close && addrClose > addrOpen)
        frame.insert(u"instruction_addr"_s, line.mid(addrOpen + 1, addrClose - addrOpen - 1));
    return frame;
}

} // namespace

// The Id128 form is the UUID without braces or hyphens, which gives the 32 hex digits.
QString ErrorTrackingEvent::newEventId() { return QUuid::createUuid().toString(QUuid::Id128); }

QJsonObject ErrorTrackingEvent::toJson() const
{
    QJsonObject exception{{u"type"_s, exceptionType}, {u"value"_s, exceptionValue}};
    // A missing or empty stack leaves the key out altogether.
    if (stack && !stack->isEmpty()) {
        // The service wants the outermost call first; captures list the innermost first.
        QJsonArray frames;
        for (auto it = stack->frames.crbegin(); it != stack->frames.crend(); ++it)
            frames.append(frameJson(*it));
        exception.insert(u"stacktrace"_s, QJsonObject{{u"frames"_s, frames}});
    }

    QJsonArray crumbs;
    for (const Breadcrumb &crumb : breadcrumbs) {
        crumbs.append(QJsonObject{{u"timestamp"_s, isoUtc(crumb.timestamp)},
                                  {u"message"_s, crumb.message},
                                  {u"category"_s, crumb.category},
                                  {u"level"_s, errorTrackingLevelName(crumb.level)}});
    }

    QJsonObject event{
        {u"event_id"_s, eventId},
        {u"timestamp"_s, isoUtc(timestamp)},
        {u"platform"_s, u"native"_s},
        {u"level"_s, u"error"_s},
        {u"environment"_s, environment},
        {u"exception"_s, QJsonObject{{u"values"_s, QJsonArray{exception}}}},
        {u"breadcrumbs"_s, QJsonObject{{u"values"_s, crumbs}}},
        {u"sdk"_s, QJsonObject{{u"name"_s, u"korvo"_s}, {u"version"_s, sdkVersion}}},
    };
    if (!release.isEmpty())
        event.insert(u"release"_s, release);
    return event;
}

} // namespace korvo
