#pragma once
// The phone import's QML side: its fixed texts, and the sheet's view model
// over ImportPhonesFlow with the site names from the user's site list.

#include "features/admin/state/importphonessheet.h"
#include "ui/viewmodel/viewmodel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace korvo {

class ImportPhonesTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString cardHeader READ cardHeader CONSTANT)
    Q_PROPERTY(QString cardCaption READ cardCaption CONSTANT)
    Q_PROPERTY(QString rowTitle READ rowTitle CONSTANT)
    Q_PROPERTY(QString rowSubtitle READ rowSubtitle CONSTANT)
    Q_PROPERTY(QString sheetTitle READ sheetTitle CONSTANT)
    Q_PROPERTY(QString checking READ checking CONSTANT)
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString tryAgain READ tryAgain CONSTANT)
    Q_PROPERTY(QString importLabel READ importLabel CONSTANT)
public:
    explicit ImportPhonesTexts(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] static QString cardHeader();
    [[nodiscard]] static QString cardCaption();
    [[nodiscard]] static QString rowTitle();
    [[nodiscard]] static QString rowSubtitle();
    [[nodiscard]] static QString sheetTitle();
    [[nodiscard]] static QString checking();
    [[nodiscard]] static QString done();
    [[nodiscard]] static QString tryAgain();
    [[nodiscard]] static QString importLabel();
};

struct ImportPhonesSiteItem {
    Q_GADGET
    QML_VALUE_TYPE(importPhonesSiteRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
public:
    QString key;
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    friend bool operator==(const ImportPhonesSiteItem &, const ImportPhonesSiteItem &) = default;
};

struct ImportPhonesSheetItem {
    Q_GADGET
    QML_VALUE_TYPE(importPhonesSheetView)
    Q_PROPERTY(bool checking MEMBER checking CONSTANT)
    Q_PROPERTY(QString lead MEMBER lead CONSTANT)
    Q_PROPERTY(QString failure MEMBER failure CONSTANT)
    Q_PROPERTY(QList<korvo::ImportPhonesSiteItem> rows MEMBER rows CONSTANT)
    Q_PROPERTY(bool doneShown MEMBER doneShown CONSTANT)
    Q_PROPERTY(bool closeShown MEMBER closeShown CONSTANT)
    Q_PROPERTY(QString closeLabel MEMBER closeLabel CONSTANT)
    Q_PROPERTY(bool retryShown MEMBER retryShown CONSTANT)
    Q_PROPERTY(bool importShown MEMBER importShown CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
public:
    bool checking = false;
    QString lead;
    QString failure;
    QList<ImportPhonesSiteItem> rows;
    bool doneShown = false;
    bool closeShown = false;
    QString closeLabel;
    bool retryShown = false;
    bool importShown = false;
    bool busy = false;

    [[nodiscard]] static ImportPhonesSheetItem of(const ImportPhonesSheetView &view);
    friend bool operator==(const ImportPhonesSheetItem &, const ImportPhonesSheetItem &) = default;
};

// Made by ImportPhonesSheet: runs the preview once the container is known,
// the import and "Try again" on request. When the sheet goes (or the section
// is no longer offered, and the sheet is asked to close) answers still on
// their way are dropped.
class ImportPhonesSheetModel : public korvo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ImportPhonesSheetItem state READ state NOTIFY changed)
    // The sheet's own item: once its modal finishes (closed, dismissed),
    // later answers are dropped even before the sheet is destroyed.
    Q_PROPERTY(QQuickItem *sheet READ sheet WRITE setSheet NOTIFY sheetChanged)

public:
    explicit ImportPhonesSheetModel(QObject *parent = nullptr);
    ~ImportPhonesSheetModel() override;

    [[nodiscard]] ImportPhonesSheetItem state() const { return m_item; }
    [[nodiscard]] QQuickItem *sheet() const { return m_sheet; }
    void setSheet(QQuickItem *sheet);
    // The state as the flow holds it (tests).
    [[nodiscard]] const ImportPhonesSheetState &flowState() const { return m_flow.state(); }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void runImport();
    // The sheet is closing: nothing that arrives later changes it.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void sheetChanged();
    // The section is no longer offered (view-as started, signed out).
    void closeRequested();

protected:
    void attached() override;
    void rebuild() override;

private:
    void followRoute();

    ImportPhonesFlow m_flow;
    QPointer<QQuickItem> m_sheet;
    QPointer<QObject> m_followed; // the modal route whose end closes the flow
    std::optional<QList<Site>> m_sites;
    ImportPhonesSheetItem m_item;
};

} // namespace korvo
