#pragma once

#include "core/APIModel.h"

#include <QList>
#include <QObject>

// The configured image-generation connections. None can be configured yet, so it offers no models.
class ImageProviderStore : public QObject {
    Q_OBJECT
public:
    static ImageProviderStore &shared();

    // One "image" entry per trimmed model id of every connection, in list order.
    QList<APIModel> syntheticModels() const { return {}; }

signals:
    void configsChanged();

private:
    ImageProviderStore() = default;
};
