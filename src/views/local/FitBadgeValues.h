#pragma once

#include "local/ModelFitEstimator.h"

#include <QVariantMap>

// A fit estimate as the fit badge draws it: {verdict, symbol, headline, detail}.
QVariantMap fitBadgeValues(const ModelFitEstimate &estimate);
