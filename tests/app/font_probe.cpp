// font_probe <folder>: registers the IBM Plex faces found in <folder> (twice: the second call must do
// nothing), then prints how a few font requests resolve, one "<request>|<family>|<weight>" line each.

#include "app/AppFont.h"
#include "app/AppFonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {
void print(const char *request, const QFont &font)
{
    const QFontInfo resolved(font);
    std::printf("%s|%s|%d\n", request, qPrintable(resolved.family()), resolved.weight());
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppFonts::registerIfNeeded(QString::fromLocal8Bit(argv[1]));
    AppFonts::registerIfNeeded(QString::fromLocal8Bit(argv[1]));
    std::fflush(stdout);
    print("sans-bold", AppFont::sans(13, QFont::Bold));
    print("sans-regular", AppFont::sans(13));
    print("mono-semibold", AppFont::mono(13, QFont::DemiBold));
    print("mono-medium", AppFont::mono(13, QFont::Medium));
    print("editor-heavy", AppFont::sansNSFont(13, QFont::ExtraBold));
    print("editor-medium", AppFont::sansNSFont(13, QFont::Medium));
    return 0;
}
