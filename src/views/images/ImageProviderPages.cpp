/*
 * Keeps one process-wide pointer that, while set, takes precedence over the shared store at each
 * store() call.
 */
#include "views/images/ImageProviderPages.h"

#include "images/ImageProviderStore.h"

namespace ImageProviderPages {
namespace {
ImageProviderStore *replacement = nullptr;
} // namespace

ImageProviderStore &store()
{
    return replacement ? *replacement : ImageProviderStore::shared();
}

void setStore(ImageProviderStore *store)
{
    replacement = store;
}

} // namespace ImageProviderPages
