#include "domain/session/importphonesreport.h"

#include "core/json/lenientjson.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "core/network/maphttpexception.h"
#include "domain/session/tolvanadminclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Why a site was not read: a non-blank text (trimmed), or an object's
// "detail", else its "code". An error object with neither as text still
// marks the site as not read (an empty reason), so that a site the backend
// could not read is never shown as read.
std::optional<QString> siteErrorOf(const QJsonValue &value)
{
    if (value.isString())
        return jsonNonBlankText(value);
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    for (const QString &key : {u"detail"_s, u"code"_s}) {
        const QJsonValue text = object.value(key);
        if (text.isString() && !text.toString().trimmed().isEmpty())
            return text.toString();
    }
    return QString();
}

// Walks JSON text without building values, to learn the order of an
// object's keys. Bounds are checked everywhere: a text it cannot follow
// simply yields no order.
class KeyScanner {
public:
    explicit KeyScanner(const QByteArray &text) : m_s(text) {}

    void skipSpace()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\t' || m_s[m_i] == '\n' || m_s[m_i] == '\r'))
            ++m_i;
    }
    [[nodiscard]] bool at(char c) const { return m_i < m_s.size() && m_s[m_i] == c; }

    // A string token, its quotes included.
    bool string(QByteArray *raw)
    {
        if (!at('"'))
            return false;
        const qsizetype start = m_i++;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i++];
            if (c == '\\') {
                ++m_i;
            } else if (c == '"') {
                if (raw)
                    *raw = m_s.mid(start, m_i - start);
                return true;
            }
        }
        return false;
    }

    bool skipValue()
    {
        skipSpace();
        if (m_i >= m_s.size())
            return false;
        if (at('"'))
            return string(nullptr);
        if (at('{') || at('[')) {
            int depth = 0;
            while (m_i < m_s.size()) {
                if (at('"')) {
                    if (!string(nullptr))
                        return false;
                    continue;
                }
                const char c = m_s[m_i++];
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        const qsizetype start = m_i;
        while (m_i < m_s.size() && !at(',') && !at('}') && !at(']') && !at(' ') && !at('\n') && !at('\r')
               && !at('\t'))
            ++m_i;
        return m_i > start;
    }

    // The object at the cursor: `member(key)` is called at each value and
    // must read past it.
    template<typename F>
    bool object(F member)
    {
        skipSpace();
        if (!at('{'))
            return false;
        ++m_i;
        skipSpace();
        if (at('}')) {
            ++m_i;
            return true;
        }
        while (true) {
            skipSpace();
            QByteArray raw;
            if (!string(&raw))
                return false;
            skipSpace();
            if (!at(':'))
                return false;
            ++m_i;
            skipSpace();
            if (!member(decodeKey(raw)))
                return false;
            skipSpace();
            if (at(',')) {
                ++m_i;
                continue;
            }
            if (at('}')) {
                ++m_i;
                return true;
            }
            return false;
        }
    }

private:
    // A key exactly as Qt's reader decodes it, escapes included.
    static QString decodeKey(const QByteArray &raw)
    {
        return QJsonDocument::fromJson('[' + raw + ']').array().at(0).toString();
    }

    const QByteArray &m_s;
    qsizetype m_i = 0;
};

} // namespace

QStringList jsonMemberKeysInOrder(const QByteArray &text, const QString &member)
{
    KeyScanner scanner(text);
    QStringList keys;
    const bool whole = scanner.object([&](const QString &key) {
        if (key != member)
            return scanner.skipValue();
        // Qt's reader keeps the last of repeated keys; so does this.
        keys.clear();
        if (!scanner.at('{'))
            return scanner.skipValue();
        QSet<QString> seen;
        return scanner.object([&](const QString &inner) {
            if (!seen.contains(inner)) {
                seen.insert(inner);
                keys.append(inner);
            }
            return scanner.skipValue();
        });
    });
    return whole ? keys : QStringList();
}

ImportPhonesSite ImportPhonesSite::fromJson(const QString &slug, const QJsonObject &json)
{
    ImportPhonesSite site;
    site.slug = slug;
    site.imported = jsonClampedInt(json.value(u"imported"_s)).value_or(0);
    site.skippedExisting = jsonClampedInt(json.value(u"skipped_existing"_s)).value_or(0);
    site.unmapped = jsonNonBlankTexts(json.value(u"unmapped"_s));
    // "would_import" (a dry run's word) wins whenever it is there, even null.
    site.numbers = jsonNonBlankTexts(json.contains(u"would_import"_s) ? json.value(u"would_import"_s)
                                                                       : json.value(u"numbers"_s));
    site.error = siteErrorOf(json.value(u"error"_s));
    return site;
}

int ImportPhonesReport::totalImported() const
{
    qint64 total = 0;
    for (const ImportPhonesSite &site : sites)
        total += site.imported;
    constexpr qint64 lo = std::numeric_limits<int>::min();
    constexpr qint64 hi = std::numeric_limits<int>::max();
    return int(total < lo ? lo : (total > hi ? hi : total));
}

ImportPhonesReport ImportPhonesReport::fromJson(const QJsonValue &body, const QStringList &siteOrder)
{
    const QJsonObject object = body.isObject() ? body.toObject() : QJsonObject();
    ImportPhonesReport report;
    report.dryRun = object.value(u"dry_run"_s) != QJsonValue(false);
    const QJsonValue clientsValue = object.value(u"clients"_s);
    if (!clientsValue.isObject())
        return report;
    const QJsonObject clients = clientsValue.toObject();
    QStringList order;
    QSet<QString> placed;
    for (const QString &slug : siteOrder) {
        if (clients.contains(slug) && !placed.contains(slug)) {
            placed.insert(slug);
            order.append(slug);
        }
    }
    for (const QString &slug : clients.keys()) {
        if (!placed.contains(slug))
            order.append(slug);
    }
    for (const QString &slug : order) {
        const QJsonValue site = clients.value(slug);
        if (site.isObject())
            report.sites.append(ImportPhonesSite::fromJson(slug, site.toObject()));
    }
    return report;
}

ImportPhonesReport ImportPhonesReport::fromAnswer(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {};
    return fromJson(document.object(), jsonMemberKeysInOrder(body, u"clients"_s));
}

QCoro::Task<ImportPhonesReport> TolvanAdminClient::importPhones(bool dryRun)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    options.path = u"/admin/security/import-phones"_s;
    options.queryParameters = {{u"dry_run"_s, dryRun ? u"true"_s : u"false"_s}};
    options.retry = HttpRetry::off;
    const HttpResponse response = co_await send(std::move(options));
    // The body's own text keeps the sites' order; the parsed value does not.
    const QStringList order = jsonMemberKeysInOrder(response.body, u"clients"_s);
    co_return ImportPhonesReport::fromJson(response.data, order);
}

} // namespace korvo
