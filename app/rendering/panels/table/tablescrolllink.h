#pragma once
// Keeps the table's halves aligned: the header strip and the body scroll
// sideways together, the frozen column and the rest scroll up and down
// together. A move made to follow another never echoes back.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TableScrollLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Flickables: header and body move along x, frozen and rest along y.
    Q_PROPERTY(QQuickItem *header READ header WRITE setHeader NOTIFY controllersChanged)
    Q_PROPERTY(QQuickItem *body READ body WRITE setBody NOTIFY controllersChanged)
    Q_PROPERTY(QQuickItem *frozen READ frozen WRITE setFrozen NOTIFY controllersChanged)
    Q_PROPERTY(QQuickItem *rest READ rest WRITE setRest NOTIFY controllersChanged)
public:
    explicit TableScrollLink(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *header() const { return m_header; }
    void setHeader(QQuickItem *item);
    [[nodiscard]] QQuickItem *body() const { return m_body; }
    void setBody(QQuickItem *item);
    [[nodiscard]] QQuickItem *frozen() const { return m_frozen; }
    void setFrozen(QQuickItem *item);
    [[nodiscard]] QQuickItem *rest() const { return m_rest; }
    void setRest(QQuickItem *item);

    // Jumps `target` to `source`'s offset along `property` ("contentX" or
    // "contentY") unless a link is being followed or either is missing.
    void link(QQuickItem *source, QQuickItem *target, const char *property);

Q_SIGNALS:
    void controllersChanged();

private Q_SLOTS:
    void syncFromHeader();
    void syncFromBody();
    void syncFromFrozen();
    void syncFromRest();

private:
    void watch(QPointer<QQuickItem> &slot, QQuickItem *item, const char *signal, const char *method);

    QPointer<QQuickItem> m_header;
    QPointer<QQuickItem> m_body;
    QPointer<QQuickItem> m_frozen;
    QPointer<QQuickItem> m_rest;
    bool m_linking = false;
};

} // namespace korvo
