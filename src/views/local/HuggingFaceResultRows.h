#pragma once

#include "core/KeyedListModel.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One listed Hugging Face repository as its row draws it: who made it, its popularity, its download's
// progress or the model made from it, and its fit badge.
struct HuggingFaceResultRow {
    QString id; // the repository, "owner/name"
    QString counts;
    QString brand;        // raw value of the maker's brand, or empty
    QString downloadedId; // the model made from this repository, or empty
    bool hasDownload = false;
    QString status;       // the download's status text
    bool failed = false;
    double fraction = -1; // the download's progress, -1 while none is shown
    QVariant fit;         // {verdict, symbol, headline, detail}, or null
    bool fitLoading = false;

    bool operator==(const HuggingFaceResultRow &) const = default;
};

// The Hugging Face section's list. A new list inserts and removes rows by repository; a size or a
// download that changes one row reports that row alone, so the view keeps every other row as it is.
class HuggingFaceResultRows : public KeyedListModel<HuggingFaceResultRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Models page's model")

public:
    enum Role {
        RepoIdRole = Qt::UserRole + 1,
        CountsRole,
        BrandRole,
        DownloadedIdRole,
        HasDownloadRole,
        StatusRole,
        FailedRole,
        FractionRole,
        FitRole,
        FitLoadingRole,
    };
    Q_ENUM(Role)

    using KeyedListModel::KeyedListModel;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const HuggingFaceResultRow &row, int role) const override;
};
