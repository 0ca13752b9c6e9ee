#pragma once

class QQmlEngine;

// Adds the image providers the views draw with (`image://symbols/…`, `image://shadow/…`,
// `image://cornercover/…`, `image://attachment/…`) to an engine.
void addViewImageProviders(QQmlEngine &engine);
