#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// The model makers and hosting services the application knows. The stored value of each case is its
// case name; the declaration order is the order of the full list.
enum class ProviderBrand {
    openAI,
    anthropic,
    google,
    deepSeek,
    xAI,
    meta,
    mistral,
    qwen,
    zhipu,
    kimi,
    miniMax,
    mimo,
    nvidia,
    perplexity,
    stepFun,
    nous,
    amazon,
    tavo,
    inceptionLabs,
    cohere,
    ai21,
    databricks,
    reka,
    writer,
    zeroOneAI,
    ibm,
    liquidAI,
    baidu,
    byteDance,
    microsoft,
    stabilityAI,
    tii,
    allenAI,
    lg,
    intel,
    upstage,
    groq,
    openRouter,
    together,
    fireworks,
    cerebras,
};

// The appearance a logo is drawn for.
enum class LogoColorScheme { light, dark };

// Every brand, in declaration order.
const QList<ProviderBrand> &allProviderBrands();

QString rawValue(ProviderBrand brand);
std::optional<ProviderBrand> providerBrandFromRawValue(const QString &value);

QString companyName(ProviderBrand brand);
// Name of the brand's logo image among the shipped logos, or nothing when the brand has none.
std::optional<QString> logoAssetName(ProviderBrand brand, LogoColorScheme scheme);
// Name of the symbol drawn when no logo image is available (mapped to an icon by the icon table).
QString fallbackIcon(ProviderBrand brand);
// The brand colour as "#RRGGBB".
QString accentColorHex(ProviderBrand brand);
QColor accentColor(ProviderBrand brand);
