#include "images/ImageProviderStore.h"

ImageProviderStore &ImageProviderStore::shared()
{
    static auto *store = new ImageProviderStore;
    return *store;
}
