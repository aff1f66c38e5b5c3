/*
 * Keeps the fields in one flat list and scans it for each lookup, with sameName deciding every
 * match, so names keep the spelling they were given.
 */
#include "core/network/httpheaders.h"

namespace korvo {

namespace {
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<QPair<QString, QString>> entries)
    : m_entries(entries)
{
}

void HttpHeaders::set(const QString &name, const QString &value)
{
    // The new field goes to the end, not to the old one's place: setting A in A, B leaves B, A.
    remove(name);
    m_entries.append({name, value});
}

void HttpHeaders::add(const QString &name, const QString &value) { m_entries.append({name, value}); }

void HttpHeaders::remove(const QString &name)
{
    m_entries.removeIf([&](const QPair<QString, QString> &e) { return sameName(e.first, name); });
}

// A field with an empty value still counts as present.
bool HttpHeaders::contains(const QString &name) const { return value(name).has_value(); }

std::optional<QString> HttpHeaders::value(const QString &name) const
{
    for (const auto &[n, v] : m_entries) {
        if (sameName(n, name))
            return v;
    }
    return std::nullopt;
}

QStringList HttpHeaders::values(const QString &name) const
{
    QStringList out;
    for (const auto &[n, v] : m_entries) {
        if (sameName(n, name))
            out.append(v);
    }
    return out;
}

} // namespace korvo
