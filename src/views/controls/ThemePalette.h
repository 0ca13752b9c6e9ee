#pragma once

#include "app/ThemeColors.h"
#include "views/controls/FixedColors.h"
#include "views/controls/ReadableColor.h"
#include "workspace/SyntaxHighlighter.h"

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
    Q_PROPERTY(QColor codeLineNumber READ codeLineNumber CONSTANT)
    Q_PROPERTY(QColor destructiveFill READ destructiveFill CONSTANT)
    Q_PROPERTY(QColor greenText READ greenText CONSTANT)
    Q_PROPERTY(QColor amberText READ amberText CONSTANT)
    Q_PROPERTY(QColor orangeText READ orangeText CONSTANT)
    Q_PROPERTY(QColor redText READ redText CONSTANT)

public:
    explicit ThemePalette(const ThemeColors &colors, QObject *parent = nullptr)
        : QObject(parent)
        , m_colors(colors)
        , m_textTertiary(ReadableColor::readableOnAllOf(
              m_colors.textTertiary, [this](const QColor &text) { return tertiaryTextBackgrounds(text); }, textContrast))
        , m_destructive(ReadableColor::readableOnAllOf(
              m_colors.destructive, [this](const QColor &text) { return destructiveTextBackgrounds(text); }, textContrast))
        , m_link(ReadableColor::readableOnAll(m_colors.link, linkBackgrounds(), textContrast))
        , m_syntaxColors(readableSyntaxColors())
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
    QColor textTertiary() const { return m_textTertiary; }
    QColor textCode() const { return m_colors.textCode; }
    QColor borderSubtle() const { return m_colors.borderSubtle; }
    QColor borderMedium() const { return m_colors.borderMedium; }
    QColor userBubble() const { return m_colors.userBubble; }
    QColor shadowColor() const { return m_colors.shadowColor; }
    QColor destructive() const { return m_destructive; }
    QColor link() const { return m_link; }

    // Text reaches 4.5:1 against what lies behind it, large text (18 pt, or 14 pt bold) and a control's
    // edge 3:1.
    static constexpr double textContrast = 4.5;
    static constexpr double largeTextContrast = 3;
    static constexpr double edgeContrast = 3;

    // `accent` where it is text: on the page, on the cards and, as a typed date, in the fields of this palette.
    QColor accentText(const QColor &accent) const
    {
        return ReadableColor::readableOnAll(
            accent, {m_colors.backgroundPrimary, m_colors.backgroundElevated, m_colors.backgroundInputSecondary},
            textContrast);
    }
    // `accent` where it is a large figure, on the page and on the cards.
    QColor accentLargeText(const QColor &accent) const
    {
        return ReadableColor::readableOnAll(accent, {m_colors.backgroundPrimary, m_colors.backgroundElevated},
                                            largeTextContrast);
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
        return ReadableColor::readableOn(atOpacity(m_colors.textTertiary, 0.6f), m_colors.backgroundInput, textContrast);
    }
    // The track of a switch that is off, on a card.
    QColor switchTrackOff() const
    {
        return ReadableColor::readableOn(m_colors.borderMedium, m_colors.backgroundElevated, edgeContrast);
    }

    // The line numbers beside code in the workspace: `textTertiary` at 70 %.
    QColor codeLineNumber() const
    {
        return ReadableColor::readableOn(atOpacity(m_colors.textTertiary, 0.7f), m_colors.backgroundCode, textContrast);
    }
    // `destructive` where it fills a button under a white label.
    QColor destructiveFill() const
    {
        return ReadableColor::readableOnAll(m_colors.destructive, {FixedColors::white()}, textContrast);
    }
    // The fixed green, amber, orange and red where they are text, each on the fills the views draw it on.
    QColor greenText() const
    {
        // A cost on a card, "Copied" on a code header, "Fits well" and "Installed" on their green capsules.
        return ReadableColor::readableOnAll(FixedColors::systemGreen(),
                                            {m_colors.backgroundElevated, m_colors.backgroundCodeHeader,
                                             ownTintOnCard(FixedColors::systemGreen())},
                                            textContrast);
    }
    QColor amberText() const
    {
        // A download that fits tightly, on its amber capsule on a card.
        return readableOnTint(FixedColors::amber(), 0.14f, m_colors.backgroundElevated);
    }
    QColor orangeText() const
    {
        // A service connected without tools (its row, under the pointer too), a comparison's speed on its
        // tile, the context badge near the limit.
        return ReadableColor::readableOnAll(FixedColors::systemOrange(),
                                            {m_colors.backgroundElevated,
                                             over(m_colors.backgroundHover, m_colors.backgroundElevated),
                                             over(m_colors.backgroundSubtle, m_colors.backgroundSidebar),
                                             contextBadgeOn(m_colors.backgroundPrimary)},
                                            textContrast);
    }
    QColor redText() const
    {
        // The error of a comparison column, on the page.
        return ReadableColor::readableOn(FixedColors::systemRed(), m_colors.backgroundPrimary, textContrast);
    }
    // The colours of highlighted code, each readable on the code's background.
    SyntaxPalette syntaxColors() const { return m_syntaxColors; }

    // The fills, past the plain backgrounds, that the views draw each of the faint text roles on, when the
    // role is `text`. A role that falls short on one of them is made just readable on all (the least change,
    // in its own hue).
    QList<QColor> tertiaryTextBackgrounds(const QColor &text) const
    {
        // Placeholders of text fields; the workspace's file chips and the model origin badge; the console's
        // and the preview's headers; captions on a subtle panel of a sheet; subtitles of selected rows; "Not
        // installed" on its capsule on a card.
        return {m_colors.backgroundInputSecondary, m_colors.backgroundChipSecondary, m_colors.backgroundCodeHeader,
                over(m_colors.backgroundSubtle, m_colors.backgroundElevated), selectedRowOn(m_colors.backgroundSidebar),
                selectedRowOn(m_colors.backgroundPrimary), ownTintOnCard(text)};
    }
    QList<QColor> destructiveTextBackgrounds(const QColor &text) const
    {
        // The context badge's chip and the chips of a reply, a destructive menu entry under the pointer, and a
        // download too big for this computer on its capsule on a card.
        return {m_colors.backgroundChip, m_colors.backgroundChipSecondary,
                over(m_colors.backgroundHover, m_colors.backgroundPopover), ownTintOnCard(text)};
    }
    QList<QColor> linkBackgrounds() const
    {
        // Links of selected rows and of the code and console headers.
        return {selectedRowOn(m_colors.backgroundSidebar), selectedRowOn(m_colors.backgroundPrimary),
                m_colors.backgroundCodeHeader};
    }

private:
    SyntaxPalette readableSyntaxColors() const
    {
        SyntaxPalette colours = SyntaxPalette::designed(m_colors.textCode, m_textTertiary, m_colors == ThemeColors::dark());
        for (QColor *token : {&colours.keyword, &colours.string, &colours.number})
            *token = ReadableColor::readableOn(*token, m_colors.backgroundCode, textContrast);
        return colours;
    }

    static QColor over(const QColor &fill, const QColor &background) { return ReadableColor::composited(fill, background); }
    QColor selectedRowOn(const QColor &background) const { return over(m_colors.backgroundSelected, background); }
    // A status capsule on a card: filled with its own text colour at 14 %.
    QColor ownTintOnCard(const QColor &text) const { return over(atOpacity(text, 0.14f), m_colors.backgroundElevated); }
    // The context badge's capsule: `backgroundChip` at 60 %.
    QColor contextBadgeOn(const QColor &background) const
    {
        return over(atOpacity(m_colors.backgroundChip, 0.6f * m_colors.backgroundChip.alphaF()), background);
    }
    static QColor atOpacity(QColor colour, float opacity)
    {
        colour.setAlphaF(opacity);
        return colour;
    }

    // `tint` as the text of a capsule filled with `tint` at `fillOpacity`, on `background`.
    static QColor readableOnTint(const QColor &tint, float fillOpacity, const QColor &background)
    {
        return ReadableColor::readableOn(tint, over(atOpacity(tint, fillOpacity), background), textContrast);
    }

    const ThemeColors m_colors;
    // The roles made readable, worked out once: the views read them for every row they make.
    const QColor m_textTertiary;
    const QColor m_destructive;
    const QColor m_link;
    const SyntaxPalette m_syntaxColors;
};
