/*
 * Ties each role to the name a QML delegate uses and to the row field behind it. A new role needs
 * an entry in both functions: without a name delegates can't ask for it, and without a case they
 * get an invalid value.
 */
#include "HuggingFaceResultRows.h"

QHash<int, QByteArray> HuggingFaceResultRows::roleNames() const
{
    return {{RepoIdRole, "repoId"},
            {CountsRole, "counts"},
            {BrandRole, "brand"},
            {DownloadedIdRole, "downloadedId"},
            {HasDownloadRole, "hasDownload"},
            {StatusRole, "status"},
            {FailedRole, "failed"},
            {FractionRole, "fraction"},
            {FitRole, "fit"},
            {FitLoadingRole, "fitLoading"}};
}

QVariant HuggingFaceResultRows::roleValue(const HuggingFaceResultRow &row, int role) const
{
    switch (role) {
    case RepoIdRole: return row.id;
    case CountsRole: return row.counts;
    case BrandRole: return row.brand;
    case DownloadedIdRole: return row.downloadedId;
    case HasDownloadRole: return row.hasDownload;
    case StatusRole: return row.status;
    case FailedRole: return row.failed;
    case FractionRole: return row.fraction;
    case FitRole: return row.fit;
    case FitLoadingRole: return row.fitLoading;
    }
    // Reached for roles outside the enum, such as Qt::DisplayRole.
    return {};
}
