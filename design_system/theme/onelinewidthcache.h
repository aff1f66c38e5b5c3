#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace korvo::ds {

// One cached one-line width, keyed by what it was measured for: a view that
// measures the same text in the same font on every layout measures it once.
class OneLineWidthCache {
public:
    using Measure = std::function<double(const QString &, const QFont &)>;
    explicit OneLineWidthCache(Measure measure);

    [[nodiscard]] double width(const QString &text, const QFont &font);
    void clear() { m_key.reset(); }

private:
    struct Key {
        QString text;
        QFont font;
        bool operator==(const Key &) const = default;
    };
    Measure m_measure;
    std::optional<Key> m_key;
    double m_width = 0;
};

} // namespace korvo::ds
