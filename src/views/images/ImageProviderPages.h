#pragma once

class ImageProviderStore;

// The store the image provider page and its editor work on: the application's, or one a test puts in its
// place (it must outlive its use).
namespace ImageProviderPages {

ImageProviderStore &store();
// nullptr brings back the application's store.
void setStore(ImageProviderStore *store);

} // namespace ImageProviderPages
