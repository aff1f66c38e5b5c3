#pragma once
// The layout of a section header's rest: the title from the left, the chips
// right-aligned, and in the compact density a hairline rule from 12 px after
// the title to the chips. HeaderLayout places its three children (any item);
// headerLayoutOf is the rule itself, which tests call directly.

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

struct HeaderLayoutRule {
    bool compact = false;  // the surrounding presentation scope is compact
    bool hasChips = false; // at least one tally is above zero

    // A new layout is needed when either flag differs.
    [[nodiscard]] bool shouldRelayout(const HeaderLayoutRule &previous) const { return !(*this == previous); }
    friend bool operator==(const HeaderLayoutRule &, const HeaderLayoutRule &) = default;
};

// Where the children go; a child that is absent (or not laid out) has none.
struct HeaderLayoutRects {
    QRectF title;
    std::optional<QRectF> rule;
    std::optional<QRectF> chips;
};

// `titleSize` and `chipsSize` are the children's natural sizes; each is laid
// out within the room it is given. No chips child: pass none.
[[nodiscard]] HeaderLayoutRects headerLayoutOf(const HeaderLayoutRule &rule, QSizeF size, QSizeF titleSize,
                                               std::optional<QSizeF> chipsSize, bool hasRuleChild);

class HeaderLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY ruleChanged)
    Q_PROPERTY(bool hasChips READ hasChips WRITE setHasChips NOTIFY ruleChanged)
    Q_PROPERTY(QQuickItem *title READ title WRITE setTitle NOTIFY childrenChanged)
    Q_PROPERTY(QQuickItem *rule READ rule WRITE setRule NOTIFY childrenChanged)
    Q_PROPERTY(QQuickItem *chips READ chips WRITE setChips NOTIFY childrenChanged)
public:
    explicit HeaderLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] bool compact() const { return m_rule.compact; }
    void setCompact(bool compact);
    [[nodiscard]] bool hasChips() const { return m_rule.hasChips; }
    void setHasChips(bool hasChips);
    [[nodiscard]] QQuickItem *title() const { return m_title; }
    void setTitle(QQuickItem *item);
    [[nodiscard]] QQuickItem *rule() const { return m_ruleItem; }
    void setRule(QQuickItem *item);
    [[nodiscard]] QQuickItem *chips() const { return m_chips; }
    void setChips(QQuickItem *item);

Q_SIGNALS:
    void ruleChanged();
    void childrenChanged();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setRuleValue(const HeaderLayoutRule &rule);
    void watch(QQuickItem *item);

    HeaderLayoutRule m_rule;
    QPointer<QQuickItem> m_title;
    QPointer<QQuickItem> m_ruleItem;
    QPointer<QQuickItem> m_chips;
};

} // namespace korvo
