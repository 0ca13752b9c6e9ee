#pragma once

#include <QColor>

// The colour palette of the interface: 25 roles, in a dark and a light variant. Views read it through
// the Theme singleton; the syntax highlighter compares palettes to tell which one is in use.
struct ThemeColors {
    QColor backgroundPrimary;
    QColor backgroundSidebar;
    QColor backgroundElevated;
    QColor backgroundPopover;
    QColor backgroundInput;
    QColor backgroundInputSecondary;
    QColor backgroundCode;
    QColor backgroundCodeHeader;
    QColor backgroundChip;
    QColor backgroundChipSecondary;
    QColor backgroundChart;
    QColor backgroundOverlay;
    QColor backgroundHover;
    QColor backgroundSelected;
    QColor backgroundSubtle;
    QColor textPrimary;
    QColor textSecondary;
    QColor textTertiary;
    QColor textCode;
    QColor borderSubtle;
    QColor borderMedium;
    QColor userBubble;
    QColor shadowColor;
    QColor destructive;
    QColor link;

    bool operator==(const ThemeColors &) const = default;

    static const ThemeColors &dark();
    static const ThemeColors &light();
};
