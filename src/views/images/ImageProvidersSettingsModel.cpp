/*
 * Serves a sorted copy of the store's connections as list rows. The copy is taken at construction
 * and again in reload() on each configsChanged. data() and removalMessage() read that copy while
 * remove() goes to the store, so a removed row disappears only once the store signals the change.
 */
#include "views/images/ImageProvidersSettingsModel.h"

#include "core/JsonFields.h"
#include "images/ImageProviderStore.h"
#include "views/images/ImageProviderPages.h"

ImageProvidersSettingsModel::ImageProvidersSettingsModel(QObject *parent)
    : ImageProvidersSettingsModel(ImageProviderPages::store(), parent)
{
}

ImageProvidersSettingsModel::ImageProvidersSettingsModel(ImageProviderStore &store, QObject *parent)
    : QAbstractListModel(parent), m_store(store), m_configs(store.sortedConfigs())
{
    // A handful of cards: the list is simply read again whenever the store changes.
    connect(&m_store, &ImageProviderStore::configsChanged, this, &ImageProvidersSettingsModel::reload);
}

// Counts the trimmed ids rather than the stored ones; 1 gives "1 model", while 0 and 2 give "0
// models" and "2 models".
QString ImageProvidersSettingsModel::detailLine(const ImageProviderConfig &config)
{
    const qsizetype count = config.trimmedModelIDs().size();
    return displayLabel(config.format) + QStringLiteral(" \u00B7 ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" model") : QStringLiteral(" models")) + QStringLiteral(" \u00B7 ") + config.baseURL;
}

void ImageProvidersSettingsModel::reload()
{
    // The list may change only between these two calls, since views drop their indexes and read
    // every row anew.
    beginResetModel();
    m_configs = m_store.sortedConfigs();
    endResetModel();
}

int ImageProvidersSettingsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(m_configs.size());
}

QVariant ImageProvidersSettingsModel::data(const QModelIndex &index, int role) const
{
    // Also rejects rows past the end, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ImageProviderConfig &config = m_configs.at(index.row());
    switch (role) {
    case ConnectionIdRole: return JsonFields::uuidText(config.id);
    case DisplayNameRole: return config.displayName;
    case DetailRole: return detailLine(config);
    case SymbolRole:
        return config.format == ImageWireFormat::openAICompatible ? QStringLiteral("cloud") : QStringLiteral("desktopcomputer");
    default: return {};
    }
}

QHash<int, QByteArray> ImageProvidersSettingsModel::roleNames() const
{
    return {{ConnectionIdRole, "connectionId"}, {DisplayNameRole, "displayName"}, {DetailRole, "detail"}, {SymbolRole, "symbol"}};
}

QVariant ImageProvidersSettingsModel::recoveredNotice() const
{
    const std::optional<QString> &path = m_store.recoveredCopyPath();
    if (!path)
        return {};
    return QStringLiteral("Some of your saved image connections could not be read. They were kept unchanged in %1.").arg(*path);
}

// The id must be spelled as uuidText() writes it, as ConnectionIdRole delivers it; an id without a
// row gives an empty text.
QString ImageProvidersSettingsModel::removalMessage(const QString &connectionId) const
{
    for (const ImageProviderConfig &config : m_configs)
        if (JsonFields::uuidText(config.id) == connectionId)
            return QStringLiteral("This deletes the saved key (if any) and model list for ") + config.displayName + QLatin1Char('.');
    return {};
}

void ImageProvidersSettingsModel::remove(const QString &connectionId)
{
    // Text that isn't a UUID parses to a null id and removes nothing.
    const QUuid id = QUuid::fromString(connectionId);
    if (!id.isNull())
        m_store.remove(id);
}
