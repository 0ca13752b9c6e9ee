#pragma once

#include "app/ThemeColors.h"
#include "views/controls/FixedColors.h"
#include "views/controls/ReadableColor.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One of the two palettes as QML sees it: the 25 colour roles (the faint text roles made just readable on
// every fill they are drawn on), and the few designed colours that would be too faint on this palette's
// backgrounds, made just readable; fixed for the life of the object. `colors()` is the palette as designed.
class ThemePalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The palettes are Theme.colors, Theme.dark and Theme.light")
    Q_PROPERTY(QColor backgroundPrimary READ backgroundPrimary CONSTANT)
    Q_PROPERTY(QColor backgroundSidebar READ backgroundSidebar CONSTANT)
    Q_PROPERTY(QColor backgroundElevated READ backgroundElevated CONSTANT)
    Q_PROPERTY(QColor backgroundPopover READ backgroundPopover CONSTANT)
    Q_PROPERTY(QColor backgroundInput READ backgroundInput CONSTANT)
    Q_PROPERTY(QColor backgroundInputSecondary READ backgroundInputSecondary CONSTANT)
    Q_PROPERTY(QColor backgroundCode READ backgroundCode CONSTANT)
    Q_PROPERTY(QColor backgroundCodeHeader READ backgroundCodeHeader CONSTANT)
    Q_PROPERTY(QColor backgroundChip READ backgroundChip CONSTANT)
    Q_PROPERTY(QColor backgroundChipSecondary READ backgroundChipSecondary CONSTANT)
    Q_PROPERTY(QColor backgroundChart READ backgroundChart CONSTANT)
    Q_PROPERTY(QColor backgroundOverlay READ backgroundOverlay CONSTANT)
    Q_PROPERTY(QColor backgroundHover READ backgroundHover CONSTANT)
    Q_PROPERTY(QColor backgroundSelected READ backgroundSelected CONSTANT)
    Q_PROPERTY(QColor backgroundSubtle READ backgroundSubtle CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary READ textTertiary CONSTANT)
    Q_PROPERTY(QColor textCode READ textCode CONSTANT)
    Q_PROPERTY(QColor borderSubtle READ borderSubtle CONSTANT)
    Q_PROPERTY(QColor borderMedium READ borderMedium CONSTANT)
    Q_PROPERTY(QColor userBubble READ userBubble CONSTANT)
    Q_PROPERTY(QColor shadowColor READ shadowColor CONSTANT)
    Q_PROPERTY(QColor destructive READ destructive CONSTANT)
    Q_PROPERTY(QColor link READ link CONSTANT)
    Q_PROPERTY(QColor betaBadgeText READ betaBadgeText CONSTANT)
    Q_PROPERTY(QColor onlineBadgeText READ onlineBadgeText CONSTANT)
    Q_PROPERTY(QColor modelIDsPlaceholder READ modelIDsPlaceholder CONSTANT)
    Q_PROPERTY(QColor switchTrackOff READ switchTrackOff CONSTANT)

public:
    explicit ThemePalette(const ThemeColors &colors, QObject *parent = nullptr)
        : QObject(parent)
        , m_colors(colors)
    {
    }

    const ThemeColors &colors() const { return m_colors; }

    QColor backgroundPrimary() const { return m_colors.backgroundPrimary; }
    QColor backgroundSidebar() const { return m_colors.backgroundSidebar; }
    QColor backgroundElevated() const { return m_colors.backgroundElevated; }
    QColor backgroundPopover() const { return m_colors.backgroundPopover; }
    QColor backgroundInput() const { return m_colors.backgroundInput; }
    QColor backgroundInputSecondary() const { return m_colors.backgroundInputSecondary; }
    QColor backgroundCode() const { return m_colors.backgroundCode; }
    QColor backgroundCodeHeader() const { return m_colors.backgroundCodeHeader; }
    QColor backgroundChip() const { return m_colors.backgroundChip; }
    QColor backgroundChipSecondary() const { return m_colors.backgroundChipSecondary; }
    QColor backgroundChart() const { return m_colors.backgroundChart; }
    QColor backgroundOverlay() const { return m_colors.backgroundOverlay; }
    QColor backgroundHover() const { return m_colors.backgroundHover; }
    QColor backgroundSelected() const { return m_colors.backgroundSelected; }
    QColor backgroundSubtle() const { return m_colors.backgroundSubtle; }
    QColor textPrimary() const { return m_colors.textPrimary; }
    QColor textSecondary() const { return m_colors.textSecondary; }
    QColor textTertiary() const
    {
        return ReadableColor::readableOnAll(m_colors.textTertiary, tertiaryTextBackgrounds(), textContrast);
    }
    QColor textCode() const { return m_colors.textCode; }
    QColor borderSubtle() const { return m_colors.borderSubtle; }
    QColor borderMedium() const { return m_colors.borderMedium; }
    QColor userBubble() const { return m_colors.userBubble; }
    QColor shadowColor() const { return m_colors.shadowColor; }
    QColor destructive() const
    {
        return ReadableColor::readableOnAll(m_colors.destructive, destructiveTextBackgrounds(), textContrast);
    }
    QColor link() const { return ReadableColor::readableOnAll(m_colors.link, linkBackgrounds(), textContrast); }

    // Text reaches 4.5:1 against what lies behind it, large text (18 pt, or 14 pt bold) and a control's
    // edge 3:1.
    static constexpr double textContrast = 4.5;
    static constexpr double largeTextContrast = 3;
    static constexpr double edgeContrast = 3;

    // `accent` where it is text, on the page and on the cards of this palette.
    QColor accentText(const QColor &accent, double minimumRatio = textContrast) const
    {
        return ReadableColor::readableOnAll(accent, {m_colors.backgroundPrimary, m_colors.backgroundElevated},
                                            minimumRatio);
    }

    // The amber "BETA" text on its amber-tinted capsule, on a selected row of the settings list.
    QColor betaBadgeText() const
    {
        return readableOnTint(FixedColors::amber(), 0.14,
                              ReadableColor::composited(m_colors.backgroundSelected, m_colors.backgroundSidebar));
    }
    // The green "Yes" of the statistics' "Online" badge, on its green-tinted capsule on a card.
    QColor onlineBadgeText() const
    {
        return readableOnTint(FixedColors::systemGreen(), 0.16, m_colors.backgroundElevated);
    }
    // The example model id shown in the custom provider editor's empty model list: `textTertiary` at 60 %.
    QColor modelIDsPlaceholder() const
    {
        QColor faded = m_colors.textTertiary;
        faded.setAlphaF(0.6f);
        return ReadableColor::readableOn(faded, m_colors.backgroundInput, textContrast);
    }
    // The track of a switch that is off, on a card.
    QColor switchTrackOff() const
    {
        return ReadableColor::readableOn(m_colors.borderMedium, m_colors.backgroundElevated, edgeContrast);
    }

    // The fills, past the plain backgrounds, that the views draw each of the faint text roles on. A role
    // that falls short on one of them is made just readable on all (the least change, in its own hue).
    QList<QColor> tertiaryTextBackgrounds() const
    {
        // Placeholders of text fields; the workspace's file chips and the model origin badge; the console's
        // and the preview's headers; captions on a subtle panel of a sheet; subtitles of selected rows.
        return {m_colors.backgroundInputSecondary, m_colors.backgroundChipSecondary, m_colors.backgroundCodeHeader,
                over(m_colors.backgroundSubtle, m_colors.backgroundElevated), selectedRowOn(m_colors.backgroundSidebar),
                selectedRowOn(m_colors.backgroundPrimary)};
    }
    QList<QColor> destructiveTextBackgrounds() const
    {
        // The context badge's chip and the chips of a reply, and a destructive menu entry under the pointer.
        return {m_colors.backgroundChip, m_colors.backgroundChipSecondary,
                over(m_colors.backgroundHover, m_colors.backgroundPopover)};
    }
    QList<QColor> linkBackgrounds() const
    {
        // Links of selected rows and of the code and console headers.
        return {selectedRowOn(m_colors.backgroundSidebar), selectedRowOn(m_colors.backgroundPrimary),
                m_colors.backgroundCodeHeader};
    }

private:
    static QColor over(const QColor &fill, const QColor &background) { return ReadableColor::composited(fill, background); }
    QColor selectedRowOn(const QColor &background) const { return over(m_colors.backgroundSelected, background); }

    // `tint` as the text of a capsule filled with `tint` at `fillOpacity`, on `background`.
    static QColor readableOnTint(const QColor &tint, float fillOpacity, const QColor &background)
    {
        QColor fill = tint;
        fill.setAlphaF(fillOpacity);
        return ReadableColor::readableOn(tint, ReadableColor::composited(fill, background), textContrast);
    }

    const ThemeColors m_colors;
};
