#pragma once

#include "host/NameList.h"

#include <QAbstractListModel>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qf::platform {

// The file list's names as a model: the names stay bytes, and a row becomes text only when the
// view draws it, so a long listing costs nothing for the rows out of sight.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setNames(host::NameList names);
    const host::NameList& names() const { return names_; }
    // The names as strings of their own, copied on the first call after each change.
    const std::vector<std::string>& strings() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    host::NameList names_;
    mutable std::optional<std::vector<std::string>> strings_;
};

// A name as one line of the list: control characters, a newline among them, are shown as
// their visible symbols so that every row keeps its height.
QString displayName(std::string_view name);

} // namespace qf::platform
