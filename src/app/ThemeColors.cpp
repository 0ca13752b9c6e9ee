/*
 * Holds the dark and light palettes, each built on first use and then shared by reference for the
 * rest of the run. Solid colours come from hex codes, while overlays, hover and selection tints,
 * borders and shadows are black or white with an opacity, so they blend with the surface beneath
 * them.
 */
#include "app/ThemeColors.h"

#include "core/HexColor.h"

namespace {
QColor hex(const char *text)
{
    return colorFromHex(QString::fromLatin1(text));
}

// The opacity must lie between 0 and 1; QColor gives an invalid colour for an alpha outside that
// range.
QColor white(float opacity)
{
    return QColor::fromRgbF(1, 1, 1, opacity);
}

QColor black(float opacity)
{
    return QColor::fromRgbF(0, 0, 0, opacity);
}
} // namespace

const ThemeColors &ThemeColors::dark()
{
    // Designated initialisers must follow the order in which the fields are declared. Tints are
    // white here to lighten the surface: 0.06 over #171717 raises each channel from 23 to about
    // 37.
    static const ThemeColors palette{
        .backgroundPrimary = hex("#171717"),
        .backgroundSidebar = hex("#101010"),
        .backgroundElevated = hex("#242424"),
        .backgroundPopover = hex("#242424"),
        .backgroundInput = hex("#242424"),
        .backgroundInputSecondary = hex("#2E2E2E"),
        .backgroundCode = hex("#0A0A0A"),
        .backgroundCodeHeader = hex("#202020"),
        .backgroundChip = hex("#242424"),
        .backgroundChipSecondary = hex("#2E2E2E"),
        .backgroundChart = hex("#202020"),
        .backgroundOverlay = black(0.6f),
        .backgroundHover = white(0.06f),
        .backgroundSelected = white(0.11f),
        .backgroundSubtle = white(0.06f),
        .textPrimary = hex("#ECECEC"),
        .textSecondary = hex("#B4B4B4"),
        .textTertiary = hex("#8E8E9C"),
        .textCode = hex("#ECECEC"),
        .borderSubtle = white(0.10f),
        .borderMedium = white(0.16f),
        .userBubble = hex("#242424"),
        .shadowColor = black(0.5f),
        .destructive = hex("#FF6467"),
        .link = hex("#5B9BFF"),
    };
    return palette;
}

// Tints are black here to darken the surface: 0.07 over white lowers each channel from 255 to
// about 237. The overlay and shadow are black in both palettes, but weaker here.
const ThemeColors &ThemeColors::light()
{
    static const ThemeColors palette{
        .backgroundPrimary = hex("#FFFFFF"),
        .backgroundSidebar = hex("#F9F9F9"),
        .backgroundElevated = hex("#FFFFFF"),
        .backgroundPopover = hex("#FFFFFF"),
        .backgroundInput = hex("#FFFFFF"),
        .backgroundInputSecondary = hex("#F5F5F5"),
        .backgroundCode = hex("#F5F5F5"),
        .backgroundCodeHeader = hex("#EDEDED"),
        .backgroundChip = hex("#F5F5F5"),
        .backgroundChipSecondary = hex("#E5E5E5"),
        .backgroundChart = hex("#F5F5F5"),
        .backgroundOverlay = black(0.3f),
        .backgroundHover = black(0.045f),
        .backgroundSelected = black(0.07f),
        .backgroundSubtle = black(0.045f),
        .textPrimary = hex("#0D0D0D"),
        .textSecondary = hex("#5D5D5D"),
        .textTertiary = hex("#6E6E7A"),
        .textCode = hex("#1F2328"),
        .borderSubtle = black(0.08f),
        .borderMedium = black(0.14f),
        .userBubble = hex("#F4F4F4"),
        .shadowColor = black(0.1f),
        .destructive = hex("#E7000B"),
        .link = hex("#2563EB"),
    };
    return palette;
}
