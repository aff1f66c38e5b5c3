#pragma once
// The report list for QML: myReportsStateProvider as the shared status and
// one typed view. Watching it keeps the list; closing the list lets it go,
// so the next opening reads it again.

#include "features/field_report/ui/myreportsview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QtQml/qqmlregistration.h>

namespace korvo::fieldreportui {

class MyReportsModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::fieldreportui::MyReportsView state READ state NOTIFY changed)

public:
    explicit MyReportsModel(QObject *parent = nullptr);
    ~MyReportsModel() override;

    [[nodiscard]] MyReportsView state() const { return m_view; }

private:
    MyReportsView m_view;
};

} // namespace korvo::fieldreportui
