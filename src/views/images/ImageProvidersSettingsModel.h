#pragma once

#include "images/ImageProviderConfig.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ImageProviderStore;

// The cards of the image providers page: the connections in page order (oldest first), each with the
// symbol of its format and its detail line, following the store as it changes; and their removal.
class ImageProvidersSettingsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Said when a stored list could not be read whole and was kept aside; undefined otherwise.
    Q_PROPERTY(QVariant recoveredNotice READ recoveredNotice CONSTANT)

public:
    enum Role { ConnectionIdRole = Qt::UserRole + 1, DisplayNameRole, DetailRole, SymbolRole };

    explicit ImageProvidersSettingsModel(QObject *parent = nullptr);
    ImageProvidersSettingsModel(ImageProviderStore &store, QObject *parent = nullptr);

    // The format's label, " · ", the number of usable model ids with "model" or "models", " · ", the address.
    static QString detailLine(const ImageProviderConfig &config);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariant recoveredNotice() const;
    // "This deletes the saved key (if any) and model list for <name>."
    Q_INVOKABLE QString removalMessage(const QString &connectionId) const;
    // Removes the connection and its key.
    Q_INVOKABLE void remove(const QString &connectionId);

private:
    void reload();

    ImageProviderStore &m_store;
    QList<ImageProviderConfig> m_configs;
};
