#pragma once

#include "data/sitedata/model/dashboard.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Selected values of one dashboard's template variables, by variable name.
// A multi-value selection is its members joined with ","; "$__all" is the
// "All" choice and an empty text means nothing selected.
using TemplateValues = QHash<QString, QString>;

// Replaces $name and ${name} references with their selected values. Multi and
// "All" selections expand to a quoted SQL list; names starting with "__" and
// names with neither a value nor a variable stay as written.
[[nodiscard]] QString interpolateVariables(const QString &text, const TemplateValues &values,
                                           const QList<TemplateVariable> &variables);

// The same substitution for text people read (titles, descriptions): multi
// selections are their members joined with ", " unquoted, and the "All" choice
// (or nothing selected) reads "All".
[[nodiscard]] QString interpolateVariablesAsText(const QString &text, const TemplateValues &values,
                                                 const QList<TemplateVariable> &variables);

// The data source of a panel's queries: a data-source variable's value first,
// then the first target's data source, then the panel's own.
[[nodiscard]] DataSourceRef resolveDatasource(const std::optional<DataSourceRef> &panelDatasource,
                                              const QList<Target> &targets,
                                              const TemplateValues &values,
                                              const Dashboard &dashboard);

// The data source picked by the first data-source variable that has a value.
[[nodiscard]] std::optional<DataSourceRef> resolveDatasourceForVariables(const TemplateValues &values,
                                                                         const Dashboard &dashboard);

} // namespace korvo
